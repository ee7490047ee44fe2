#include "support/test_registry.h"

#include "proposal_gallery_support.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalGallery;

// The prerequisites, projects and chapter changes.
class TestHitlCProposalsGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cards_data();
    void cards() { shootRow(); }
};

void TestHitlCProposalsGallery::cards_data()
{
    addColumns();
    // Prerequisites: a page of each.
    add({"connection_prerequisite",
         "connection-prerequisite-v1",
         Json::array({Json{{"provider", "linkedin"},
                           {"reason", "Your launch posts go out from the company page, so I need "
                                      "access to it before I can schedule them."}},
                      Json{{"provider", "google_ads"}}}),
         {600, 560},
         "",
         false,
         true});
    add({"source_adapter_prerequisite",
         "source-adapter-prerequisite-v1",
         Json::array(
             {Json::parse(
                  R"({"adapterKind": "erp_query", "sourceIntent": "Track stock levels for the spring range.",
                  "candidates": [{"id": "a", "label": "Warehouse A · Rotterdam", "confidence": 0.4},
                                 {"id": "b", "label": "Warehouse B · Leeds"},
                                 {"id": "c", "label": "Main ERP: inventory", "confidence": 0.9}]})"),
              Json::parse(
                  R"({"adapterKind": "operator_csv", "sourceIntent": "Compare last year's orders",
                  "candidates": [{"id": "f", "label": "orders-2024.csv"}]})"),
              Json::parse(R"({"adapterKind": "connection", "channelLabel": "LinkedIn",
                  "sourceIntent": "Read comments on your launch posts."})")}),
         {600, 880},
         "",
         false,
         true});
    add({"subject_create_prerequisite",
         "subject-create-prerequisite-v1",
         Json::array({Json::parse(R"({"proposedName": "Ada Lovelace", "category": "person",
                  "reason": "You mentioned her in three plans; tracking her keeps the notes together.",
                  "hintFields": {"role": "Co-founder", "company": "Analytical Engines Ltd",
                                 "email": null, "meetings": 4}})")}),
         {600, 620},
         "",
         false,
         true});

    // Projects: one proposal above a batch of two; then the first open for renaming.
    const Json projects = Json::array({Json::parse(R"({"proposalIndexId": "p-1",
        "reasoning": "You asked to pull the launch work together.",
        "ambiguities": [{"field": "targetDate", "question": "Is the launch date fixed?"}],
        "spec": {"name": "Spring launch", "brief": "Everything for the April product launch: posts, press and the event.",
                 "targetDate": "2025-04-07",
                 "initialMemberLinks": [
                   {"memberKind": "routine", "memberId": "r-1", "memberName": "Weekly launch check"},
                   {"memberKind": "task", "memberId": "t-1", "memberName": "Book the venue"},
                   {"memberKind": "note", "memberId": "n-1", "memberName": "Press list"},
                   {"memberKind": "sequence", "memberId": "s-1", "memberName": "Investor follow-up"},
                   {"memberKind": "subject", "memberId": "j-1", "memberName": "Competitor pricing"},
                   {"memberKind": "goal", "memberId": "g-1", "memberName": "Q2 revenue"}]}})"),
                                       Json::parse(R"([
        {"proposalIndexId": "a", "spec": {"name": "Website refresh", "brief": "New landing pages and a faster checkout for the summer campaign and beyond."}},
        {"proposalIndexId": "b", "spec": {"name": "Hiring round", "brief": "Two engineers and a designer."}}])")});
    add({"project_proposal", "project-proposal-v1", projects, {600, 940}, "", false, true});
    add({"project_proposal_edit",
         "project-proposal-v1",
         projects,
         {600, 1040},
         "firstItemEditing",
         false,
         true});

    // Chapter changes, the first one's preview open.
    add({"manuscript_edit_proposal",
         "manuscript-edit-proposal-v1",
         Json::array({Json::parse(R"({"proposalId": "mp-1", "artifactId": "art-1",
        "documentTitle": "The Long Voyage", "summary": "Tighten the opening and move the storm earlier.",
        "changes": [
          {"operation": "add", "summary": "Add a short prologue", "body": "## Prologue\n\nThe harbour was quiet the night the *Meridian* left.\n\n- fog on the water\n- one lamp lit"},
          {"operation": "replace", "summary": "Rewrite chapter 1 in the first person", "body": "I never meant to go to sea."},
          {"operation": "retitle", "summary": "Rename chapter 3 to \"Landfall\""},
          {"operation": "reorder", "summary": "Move the storm chapter before the mutiny"},
          {"operation": "remove", "summary": "Drop the epilogue"}]})")}),
         {600, 900},
         "firstChangeOpen",
         false,
         true});
}

KELD_TEST(TestHitlCProposalsGallery);
#include "tst_hitl_c_proposals_gallery.moc"

#include "support/test_registry.h"

#include "proposal_gallery_support.h"
#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/manuscript_change_row.h"
#include "widgets/proposals/manuscript_edit_proposal_body.h"
#include "widgets/proposals/project_proposal_body.h"
#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/source_adapter_prerequisite_card.h"
#include "widgets/proposals/subject_create_prerequisite_card.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

// Each payload's body, one under the other, on the page background.
struct Page {
    Gallery::Backdrop root;
    std::vector<std::unique_ptr<HitlPayloadController>> controllers;
    std::vector<QWidget*> bodies;

    Page(bool dark, double zoom, const PayloadRenderFn& render, const std::vector<Json>& payloads)
    {
        Gallery::applyLook(&root, dark, zoom);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(20);
        for (const Json& payload : payloads) {
            controllers.push_back(std::make_unique<HitlPayloadController>());
            QWidget* body =
                render(&root, ProposalTest::interruptMessage(payload), *controllers.back());
            layout->addWidget(body);
            bodies.push_back(body);
        }
        layout->addStretch(1);
    }
};

} // namespace

class TestHitlCProposalsGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectionPrerequisite_data() { Gallery::addLookRows(); }
    void connectionPrerequisite();
    void sourceAdapterPrerequisite_data() { Gallery::addLookRows(); }
    void sourceAdapterPrerequisite();
    void subjectCreatePrerequisite_data() { Gallery::addLookRows(); }
    void subjectCreatePrerequisite();
    void projectProposal_data() { Gallery::addLookRows(); }
    void projectProposal();
    void manuscriptEditProposal_data() { Gallery::addLookRows(); }
    void manuscriptEditProposal();
};

void TestHitlCProposalsGallery::connectionPrerequisite()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    Page page(dark, zoom, connectionPrerequisiteKind().entry.render,
              {Json{{"provider", "linkedin"},
                    {"reason", "Your launch posts go out from the company page, so I need "
                               "access to it before I can schedule them."}},
               Json{{"provider", "google_ads"}}});
    ProposalGallery::save(&page.root, QStringLiteral("connection_prerequisite"), dark, zoom,
                          QSize(600, 560));
}

void TestHitlCProposalsGallery::sourceAdapterPrerequisite()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    Page page(
        dark, zoom, sourceAdapterPrerequisiteKind().entry.render,
        {Json::parse(
             R"({"adapterKind": "erp_query", "sourceIntent": "Track stock levels for the spring range.",
                  "candidates": [{"id": "a", "label": "Warehouse A · Rotterdam", "confidence": 0.4},
                                 {"id": "b", "label": "Warehouse B · Leeds"},
                                 {"id": "c", "label": "Main ERP: inventory", "confidence": 0.9}]})"),
         Json::parse(
             R"({"adapterKind": "operator_csv", "sourceIntent": "Compare last year's orders",
                  "candidates": [{"id": "f", "label": "orders-2024.csv"}]})"),
         Json::parse(R"({"adapterKind": "connection", "channelLabel": "LinkedIn",
                  "sourceIntent": "Read comments on your launch posts."})")});
    ProposalGallery::save(&page.root, QStringLiteral("source_adapter_prerequisite"), dark, zoom,
                          QSize(600, 880));
}

void TestHitlCProposalsGallery::subjectCreatePrerequisite()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    Page page(dark, zoom, subjectCreatePrerequisiteKind().entry.render,
              {Json::parse(R"({"proposedName": "Ada Lovelace", "category": "person",
                  "reason": "You mentioned her in three plans; tracking her keeps the notes together.",
                  "hintFields": {"role": "Co-founder", "company": "Analytical Engines Ltd",
                                 "email": null, "meetings": 4}})")});
    ProposalGallery::save(&page.root, QStringLiteral("subject_create_prerequisite"), dark, zoom,
                          QSize(600, 620));
}

void TestHitlCProposalsGallery::projectProposal()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json launch = Json::parse(R"({"proposalIndexId": "p-1",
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
                   {"memberKind": "goal", "memberId": "g-1", "memberName": "Q2 revenue"}]}})");
    const Json batch = Json::parse(R"([
        {"proposalIndexId": "a", "spec": {"name": "Website refresh", "brief": "New landing pages and a faster checkout for the summer campaign and beyond."}},
        {"proposalIndexId": "b", "spec": {"name": "Hiring round", "brief": "Two engineers and a designer."}}])");
    Page page(dark, zoom, projectProposalKind().entry.render, {launch, batch});
    ProposalGallery::save(&page.root, QStringLiteral("project_proposal"), dark, zoom,
                          QSize(600, 940));
    // The card open for renaming.
    qobject_cast<ProposalItemCard*>(page.bodies.front())->toggleEditing();
    ProposalGallery::save(&page.root, QStringLiteral("project_proposal_edit"), dark, zoom,
                          QSize(600, 1040));
}

void TestHitlCProposalsGallery::manuscriptEditProposal()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json proposal = Json::parse(R"({"proposalId": "mp-1", "artifactId": "art-1",
        "documentTitle": "The Long Voyage", "summary": "Tighten the opening and move the storm earlier.",
        "changes": [
          {"operation": "add", "summary": "Add a short prologue", "body": "## Prologue\n\nThe harbour was quiet the night the *Meridian* left.\n\n- fog on the water\n- one lamp lit"},
          {"operation": "replace", "summary": "Rewrite chapter 1 in the first person", "body": "I never meant to go to sea."},
          {"operation": "retitle", "summary": "Rename chapter 3 to \"Landfall\""},
          {"operation": "reorder", "summary": "Move the storm chapter before the mutiny"},
          {"operation": "remove", "summary": "Drop the epilogue"}]})");
    Page page(dark, zoom, manuscriptEditProposalKind().entry.render, {proposal});
    page.root.resize(QSize(600, 900) * zoom);
    page.root.show();
    page.bodies.front()->findChildren<ManuscriptChangeRow*>().front()->toggleExpanded();
    ProposalGallery::save(&page.root, QStringLiteral("manuscript_edit_proposal"), dark, zoom,
                          QSize(600, 900));
}

KELD_TEST(TestHitlCProposalsGallery);
#include "tst_hitl_c_proposals_gallery.moc"

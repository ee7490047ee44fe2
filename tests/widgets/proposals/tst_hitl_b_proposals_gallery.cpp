#include "support/test_registry.h"

#include "proposal_gallery_support.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalGallery;

// The subjects, home card widgets, check-ins and follow-up plans.
class TestHitlBProposalsGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cards_data();
    void cards() { shootRow(); }
};

void TestHitlBProposalsGallery::cards_data()
{
    addColumns();
    // Subjects.
    const Json bakery =
        Json::parse(R"({"name": "Harbour Street Bakery", "aliases": ["@harbourbakes",
        "Harbour Bakery", "HSB"], "category": "ORGANIZATION", "canonicalId": "gmaps:ChIJ2f8k"})");
    addOne("subject_proposal_read", "subject-proposal-v1", Json::array({{{"spec", bakery}}}),
           {600, 560});
    addOne("subject_proposal_match_edit", "subject-proposal-v1",
           Json::array({{{"spec", bakery},
                         {"disposition", "match-existing"},
                         {"matchesExistingSubjectName", "Harbour St. Bakery"}}}),
           {600, 760}, "edit");
    addOne("subject_proposal_batch", "subject-proposal-v1", Json::parse(R"([
        {"spec": {"name": "Harbour Street Bakery", "aliases": ["@harbourbakes", "HSB"],
                  "category": "ORGANIZATION", "canonicalId": "gmaps:ChIJ2f8k"},
         "watchOn": [{"platform": "instagram"}, {"platform": "x"}]},
        {"spec": {"name": "Leeds city centre", "category": "REGION"}},
        {"spec": {"name": "Sourdough prices", "aliases": ["flour costs"], "category": "TOPIC"},
         "watchOn": [{"platform": "linkedin"}]}])"),
           {600, 460});

    // Home card widgets.
    const Json update = Json::parse(R"([{"spec": {"shapeId": "common.competitors",
        "subjectId": "subj-3", "synthesisFocus": "Price changes and new openings within 5 km.",
        "actionPolicy": "Suggest pricing responses; never suggest discounts below cost.",
        "size": "large", "updatesWidgetId": "w-5"}, "disposition": "update",
        "existingWidgetName": "Rival bakeries", "headline": "Rival bakeries nearby"}])");
    addOne("widget_proposal_update_read", "widget-proposal-v1", update, {600, 640});
    addOne("widget_proposal_update_edit", "widget-proposal-v1", update, {600, 780}, "edit");
    addOne("widget_proposal_several", "widget-proposal-v1", Json::parse(R"([
        {"spec": {"shapeId": "common.mentions-dossier", "subjectId": "",
                  "synthesisFocus": "Reviews and press mentions."}},
        {"spec": {"shapeId": "vet.clinic-pulse", "subjectId": "subj-9", "size": "small"}}])"),
           {600, 980});

    // Check-ins.
    const Json morning = Json::parse(R"({"name": "Morning mentions round-up",
        "intent": "Start the day knowing what people said overnight.",
        "action": "Pull the overnight mentions and send me a short summary",
        "clockCron": "0 8 * * 1-5", "timezone": "Europe/London",
        "cadenceLabel": "Weekdays at 8:00"})");
    const Json created = {{"proposalIndexId", "p-1"},
                          {"spec", morning},
                          {"reasoning", "You asked to hear about mentions first "
                                        "thing, before opening the shop."},
                          {"ambiguities", Json::array({{{"field", "clockCron"},
                                                        {"question", "Is 8:00 early enough?"}}})}};
    const Json adjusted = {{"proposalIndexId", "p-2"},
                           {"spec", morning},
                           {"disposition", "adjust-existing"},
                           {"existingRoutineName", "Daily mentions"},
                           {"adjustmentNote", "Move it to weekdays only."}};
    Json yearly = morning;
    yearly["name"] = "Shop anniversary";
    yearly["clockCron"] = "0 0 1 1 *";
    yearly["cadenceLabel"] = "Every 1 January";
    addOne("routine_proposal_edit", "routine-proposal-v1", Json::array({created}), {600, 820},
           "edit");
    addOne("routine_proposal_adjust", "routine-proposal-v1", Json::array({adjusted}), {600, 480});
    addOne("routine_proposal_batch", "routine-proposal-v1",
           Json::array({created, adjusted, {{"proposalIndexId", "p-3"}, {"spec", yearly}}}),
           {600, 420});

    // Follow-up plans.
    const Json tasting = {
        {"proposalIndexId", "p-1"},
        {"spec", Json::parse(R"({"name": "After the tasting",
        "description": "Thank the buyer for coming and book a follow-up call.",
        "steps": [
            {"order": 1, "offsetDays": 0, "channel": "email", "brief": "Say thanks and share the price list.",
             "cadenceLabel": "Same day"},
            {"order": 2, "offsetDays": 3, "channel": "email", "brief": "Ask for a 15-minute call."},
            {"order": 3, "offsetDays": 14, "channel": "email", "brief": "Last friendly nudge.",
             "cadenceLabel": "Week 2"}],
        "stopOnReply": true, "enrollContactIds": ["c-1"]})")},
        {"ambiguities",
         Json::array({{{"field", "steps"}, {"question", "Should the call ask come sooner?"}}})}};
    addOne("sequence_proposal_read", "sequence-proposal-v1", Json::array({tasting}), {600, 600});
    addOne("sequence_proposal_batch", "sequence-proposal-v1",
           Json::array(
               {tasting,
                {{"proposalIndexId", "p-2"},
                 {"spec", {{"name", "New wholesale leads"}, {"description", "A short hello."}}}}}),
           {600, 340});
}

KELD_TEST(TestHitlBProposalsGallery);
#include "tst_hitl_b_proposals_gallery.moc"

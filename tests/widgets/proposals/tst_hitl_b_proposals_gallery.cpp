#include "support/test_registry.h"

#include "proposal_gallery_support.h"
#include "widgets/chat/payload_kind_functions.h"
#include "widgets/proposals/routine_proposal_body.h"
#include "widgets/proposals/sequence_proposal_body.h"
#include "widgets/proposals/subject_proposal_body.h"
#include "widgets/proposals/widget_proposal_body.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

struct Shot {
    QString name;
    PayloadRenderFn render;
    Json payload;
    bool editing = false;
    int height = 560;
};

// Renders the body, optionally opens its first card for editing, and saves it.
void saveShot(const Shot& shot, bool dark, double zoom)
{
    ProposalGallery::shoot(
        dark, zoom, shot.name, QSize(600, shot.height), shot.render, shot.payload,
        shot.editing ? &ProposalGallery::openForEditing : std::function<void(QWidget*)>());
}

Json subjectSpec()
{
    return Json::parse(R"({"name": "Harbour Street Bakery", "aliases": ["@harbourbakes",
        "Harbour Bakery", "HSB"], "category": "ORGANIZATION", "canonicalId": "gmaps:ChIJ2f8k"})");
}

} // namespace

class TestHitlBProposalsGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void subjects_data() { Gallery::addLookRows(); }
    void subjects();
    void widgets_data() { Gallery::addLookRows(); }
    void widgets();
    void routines_data() { Gallery::addLookRows(); }
    void routines();
    void sequences_data() { Gallery::addLookRows(); }
    void sequences();
};

void TestHitlBProposalsGallery::subjects()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json single = Json::array({{{"spec", subjectSpec()}}});
    const Json matched = Json::array({{{"spec", subjectSpec()},
                                       {"disposition", "match-existing"},
                                       {"matchesExistingSubjectName", "Harbour St. Bakery"}}});
    const Json batch = Json::parse(R"([
        {"spec": {"name": "Harbour Street Bakery", "aliases": ["@harbourbakes", "HSB"],
                  "category": "ORGANIZATION", "canonicalId": "gmaps:ChIJ2f8k"},
         "watchOn": [{"platform": "instagram"}, {"platform": "x"}]},
        {"spec": {"name": "Leeds city centre", "category": "REGION"}},
        {"spec": {"name": "Sourdough prices", "aliases": ["flour costs"], "category": "TOPIC"},
         "watchOn": [{"platform": "linkedin"}]}])");
    for (const Shot& shot : {
             Shot{QStringLiteral("subject_proposal_read"), subjectProposalKind().entry.render,
                  single},
             Shot{QStringLiteral("subject_proposal_match_edit"), subjectProposalKind().entry.render,
                  matched, true, 760},
             Shot{QStringLiteral("subject_proposal_batch"), subjectProposalKind().entry.render,
                  batch, false, 460},
         }) {
        saveShot(shot, dark, zoom);
    }
}

void TestHitlBProposalsGallery::widgets()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json update = Json::parse(R"([{"spec": {"shapeId": "common.competitors",
        "subjectId": "subj-3", "synthesisFocus": "Price changes and new openings within 5 km.",
        "actionPolicy": "Suggest pricing responses; never suggest discounts below cost.",
        "size": "large", "updatesWidgetId": "w-5"}, "disposition": "update",
        "existingWidgetName": "Rival bakeries", "headline": "Rival bakeries nearby"}])");
    const Json several = Json::parse(R"([
        {"spec": {"shapeId": "common.mentions-dossier", "subjectId": "",
                  "synthesisFocus": "Reviews and press mentions."}},
        {"spec": {"shapeId": "vet.clinic-pulse", "subjectId": "subj-9", "size": "small"}}])");
    for (const Shot& shot : {
             Shot{QStringLiteral("widget_proposal_update_read"), widgetProposalKind().entry.render,
                  update, false, 640},
             Shot{QStringLiteral("widget_proposal_update_edit"), widgetProposalKind().entry.render,
                  update, true, 780},
             Shot{QStringLiteral("widget_proposal_several"), widgetProposalKind().entry.render,
                  several, false, 980},
         }) {
        saveShot(shot, dark, zoom);
    }
}

void TestHitlBProposalsGallery::routines()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json spec = Json::parse(R"({"name": "Morning mentions round-up",
        "intent": "Start the day knowing what people said overnight.",
        "action": "Pull the overnight mentions and send me a short summary",
        "clockCron": "0 8 * * 1-5", "timezone": "Europe/London",
        "cadenceLabel": "Weekdays at 8:00"})");
    const Json created = Json::array(
        {{{"proposalIndexId", "p-1"},
          {"spec", spec},
          {"reasoning", "You asked to hear about mentions first "
                        "thing, before opening the shop."},
          {"ambiguities",
           Json::array({{{"field", "clockCron"}, {"question", "Is 8:00 early enough?"}}})}}});
    const Json adjusted = Json::array({{{"proposalIndexId", "p-2"},
                                        {"spec", spec},
                                        {"disposition", "adjust-existing"},
                                        {"existingRoutineName", "Daily mentions"},
                                        {"adjustmentNote", "Move it to weekdays only."}}});
    Json batch = Json::array({created.front(), adjusted.front()});
    Json yearly = spec;
    yearly["name"] = "Shop anniversary";
    yearly["clockCron"] = "0 0 1 1 *";
    yearly["cadenceLabel"] = "Every 1 January";
    batch.push_back({{"proposalIndexId", "p-3"}, {"spec", yearly}});
    for (const Shot& shot : {
             Shot{QStringLiteral("routine_proposal_edit"), routineProposalKind().entry.render,
                  created, true, 820},
             Shot{QStringLiteral("routine_proposal_adjust"), routineProposalKind().entry.render,
                  adjusted, false, 480},
             Shot{QStringLiteral("routine_proposal_batch"), routineProposalKind().entry.render,
                  batch, false, 420},
         }) {
        saveShot(shot, dark, zoom);
    }
}

void TestHitlBProposalsGallery::sequences()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json spec = Json::parse(R"({"name": "After the tasting",
        "description": "Thank the buyer for coming and book a follow-up call.",
        "steps": [
            {"order": 1, "offsetDays": 0, "channel": "email", "brief": "Say thanks and share the price list.",
             "cadenceLabel": "Same day"},
            {"order": 2, "offsetDays": 3, "channel": "email", "brief": "Ask for a 15-minute call."},
            {"order": 3, "offsetDays": 14, "channel": "email", "brief": "Last friendly nudge.",
             "cadenceLabel": "Week 2"}],
        "stopOnReply": true, "enrollContactIds": ["c-1"]})");
    const Json single = Json::array(
        {{{"proposalIndexId", "p-1"},
          {"spec", spec},
          {"ambiguities", Json::array({{{"field", "steps"},
                                        {"question", "Should the call ask come sooner?"}}})}}});
    const Json batch = Json::array(
        {single.front(),
         {{"proposalIndexId", "p-2"},
          {"spec", {{"name", "New wholesale leads"}, {"description", "A short hello."}}}}});
    for (const Shot& shot : {
             Shot{QStringLiteral("sequence_proposal_read"), sequenceProposalKind().entry.render,
                  single, false, 600},
             Shot{QStringLiteral("sequence_proposal_batch"), sequenceProposalKind().entry.render,
                  batch, false, 340},
         }) {
        saveShot(shot, dark, zoom);
    }
}

KELD_TEST(TestHitlBProposalsGallery);
#include "tst_hitl_b_proposals_gallery.moc"

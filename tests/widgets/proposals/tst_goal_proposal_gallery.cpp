#include "support/test_registry.h"

#include "proposal_gallery_support.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalGallery;

// The goal cards: one goal read and open for editing, and several.
class TestGoalProposalGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cards_data();
    void cards() { shootRow(); }
};

void TestGoalProposalGallery::cards_data()
{
    addColumns();
    const Json goal = Json::parse(R"({"name": "168 eggs per bird this FY", "anchorSubjectId": "s1",
        "metricName": "Eggs per bird", "metricUnit": "eggs", "targetValue": 168,
        "horizonKind": "window", "horizonStart": "2025-07-01T00:00:00Z",
        "horizonEnd": "2026-06-30T00:00:00Z", "updatesGoalId": "goal-4"})");
    const Json goalUpdate = Json::array({{{"spec", goal}, {"existingGoalName", "Egg yield"}}});
    addOne("goal_proposal_read", "goal-proposal-v1", goalUpdate, {600, 520});
    addOne("goal_proposal_edit", "goal-proposal-v1", goalUpdate, {600, 720}, "edit");
    const Json calmer = Json::parse(R"({"name": "Calmer mornings", "anchorSubjectId": "s1",
        "metricName": "Morning routine", "targetKind": "qualitative",
        "targetDescription": "Out of the door by 8 without rushing, most weekdays",
        "horizonKind": "ongoing"})");
    const Json feed = Json::parse(R"({"name": "Feed cost per dozen", "anchorSubjectId": "s2",
        "metricName": "Feed cost", "metricUnit": "EUR", "metricDirection": "lower_is_better",
        "targetValue": 1.85, "horizonKind": "lifespan_of_anchor"})");
    // The first goal open for editing: the qualitative target's multi-line field.
    addOne("goal_proposal_several", "goal-proposal-v1",
           Json::array({{{"spec", calmer}}, {{"spec", feed}}}), {600, 940}, "firstItemEditing");
}

KELD_TEST(TestGoalProposalGallery);
#include "tst_goal_proposal_gallery.moc"

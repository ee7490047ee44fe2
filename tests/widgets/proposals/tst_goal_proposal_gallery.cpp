#include "support/test_registry.h"

#include "proposal_gallery_support.h"
#include "widgets/proposals/goal_proposal_body.h"
#include "widgets/proposals/proposal_card_host.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class TestGoalProposalGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goalCard_data() { Gallery::addLookRows(); }
    void goalCard();
    void severalGoals_data() { Gallery::addLookRows(); }
    void severalGoals();
};

void TestGoalProposalGallery::goalCard()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json spec = Json::parse(R"({"name": "168 eggs per bird this FY", "anchorSubjectId": "s1",
        "metricName": "Eggs per bird", "metricUnit": "eggs", "targetValue": 168,
        "horizonKind": "window", "horizonStart": "2025-07-01T00:00:00Z",
        "horizonEnd": "2026-06-30T00:00:00Z", "updatesGoalId": "goal-4"})");
    const Message message = ProposalTest::interruptMessage(
        Json::array({{{"spec", spec}, {"existingGoalName", "Egg yield"}}}));
    for (const bool editing : {false, true}) {
        HitlPayloadController controller;
        Gallery::Backdrop root;
        QWidget* body = ProposalGallery::mountBody(
            &root, dark, zoom, goalProposalKind().entry.render, message, controller);
        if (editing) {
            root.show();
            ProposalTest::tapEditToggle(body);
        }
        ProposalGallery::save(&root,
                              editing ? QStringLiteral("goal_proposal_edit")
                                      : QStringLiteral("goal_proposal_read"),
                              dark, zoom, QSize(600, editing ? 720 : 520));
    }
}

void TestGoalProposalGallery::severalGoals()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json first = Json::parse(R"({"name": "Calmer mornings", "anchorSubjectId": "s1",
        "metricName": "Morning routine", "targetKind": "qualitative",
        "targetDescription": "Out of the door by 8 without rushing, most weekdays",
        "horizonKind": "ongoing"})");
    const Json second = Json::parse(R"({"name": "Feed cost per dozen", "anchorSubjectId": "s2",
        "metricName": "Feed cost", "metricUnit": "EUR", "metricDirection": "lower_is_better",
        "targetValue": 1.85, "horizonKind": "lifespan_of_anchor"})");
    const Message message =
        ProposalTest::interruptMessage(Json::array({{{"spec", first}}, {{"spec", second}}}));
    HitlPayloadController controller;
    Gallery::Backdrop root;
    QWidget* body = ProposalGallery::mountBody(&root, dark, zoom, goalProposalKind().entry.render,
                                               message, controller);
    // The first goal open for editing: the qualitative target's multi-line field.
    body->findChildren<ProposalItemCard*>().first()->toggleEditing();
    ProposalGallery::save(&root, QStringLiteral("goal_proposal_several"), dark, zoom,
                          QSize(600, 940));
}

KELD_TEST(TestGoalProposalGallery);
#include "tst_goal_proposal_gallery.moc"

#include "support/test_registry.h"

#include "proposal_test_support.h"
#include "support/gallery_support.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/goal_proposal_body.h"
#include "widgets/proposals/proposal_card_host.h"

#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

// The body on the page background with a margin, at the top.
QWidget* mountBody(Gallery::Backdrop* root, bool dark, double zoom, const Message& message,
                   HitlPayloadController& controller)
{
    Gallery::applyLook(root, dark, zoom);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(24, 24, 24, 24);
    QWidget* body = renderGoalProposalBody(root, message, controller);
    layout->addWidget(body);
    layout->addStretch(1);
    return body;
}

} // namespace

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
        QWidget* body = mountBody(&root, dark, zoom, message, controller);
        if (editing) {
            root.show();
            ProposalTest::tapEditToggle(body);
        }
        const QString name = QStringLiteral("goal_proposal_%1_%2")
                                 .arg(editing ? QStringLiteral("edit") : QStringLiteral("read"),
                                      Gallery::tag(dark, zoom));
        const QSize size = QSize(600, editing ? 720 : 520) * zoom;
        const QString path = Gallery::save(&root, name, size);
        QVERIFY(QFileInfo::exists(path));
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
    QWidget* body = mountBody(&root, dark, zoom, message, controller);
    // The first goal open for editing: the qualitative target's multi-line field.
    body->findChildren<ProposalItemCard*>().first()->toggleEditing();
    const QString path = Gallery::save(
        &root, QStringLiteral("goal_proposal_several_%1").arg(Gallery::tag(dark, zoom)),
        QSize(600, 940) * zoom);
    QVERIFY(QFileInfo::exists(path));
}

KELD_TEST(TestGoalProposalGallery);
#include "tst_goal_proposal_gallery.moc"

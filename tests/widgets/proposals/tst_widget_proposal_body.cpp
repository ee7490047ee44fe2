#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_test_support.h"
#include "widgets/proposals/update_badge.h"
#include "widgets/proposals/widget_proposal_body.h"
#include "widgets/proposals/proposal_card_host.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

Json rivalSpec()
{
    return Json::parse(R"({"shapeId": "common.competitors", "subjectId": "subj-3",
        "synthesisFocus": "Price changes", "actionPolicy": "Suggest replies", "order": 2})");
}

QString widgetProposalBodyConfirmJson(const Message& message, HitlPayloadController& controller)
{
    return eventJson(widgetProposalKind().entry.confirmEvent(nullptr, message, controller));
}

BodyHost widgetProposalBodyHost()
{
    return BodyHost(widgetProposalKind().entry.render);
}

QStringList chipLabels(QWidget* block, bool selectedOnly)
{
    QStringList labels;
    for (auto* chip : block->findChildren<ProposalChoiceChip*>()) {
        if (!selectedOnly || chip->isSelected()) {
            labels.append(chip->label());
        }
    }
    return labels;
}

} // namespace

class TestWidgetProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizeIsSentOnlyWhenPicked();
    void headingTitleAndBadge_data();
    void headingTitleAndBadge();
    void subjectAndShape_data();
    void subjectAndShape();
};

// Leaving edit mode shows what was typed; an emptied field shows the dash. (The confirm event
// after these edits is a row of the shared kind tables.)
void TestWidgetProposalBody::sizeIsSentOnlyWhenPicked()
{
    const Message message = interruptMessage(Json{{"spec", rivalSpec()}});
    HitlPayloadController controller;
    BodyHost h = widgetProposalBodyHost();
    h.show(message, controller);
    QCOMPARE(blockTexts(h.card(), QStringLiteral("size")), QStringList{QStringLiteral("medium")});
    tapEditToggle(h.body);
    QWidget* sizes = h.card()->fieldBlock(QStringLiteral("size"));
    QCOMPARE(
        chipLabels(sizes, false),
        (QStringList{QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("large")}));
    QCOMPARE(chipLabels(sizes, true), QStringList{QStringLiteral("medium")});
    Json sent = Json::parse(widgetProposalBodyConfirmJson(message, controller).toStdString());
    QVERIFY(!sent["editedPayload"][0].contains("size"));
    tap(chipLabelled(h.body, QStringLiteral("medium")));
    sent = Json::parse(widgetProposalBodyConfirmJson(message, controller).toStdString());
    QCOMPARE(jsonText(sent["editedPayload"][0]["size"]), jsonText(Json("medium")));
}

void TestWidgetProposalBody::headingTitleAndBadge_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QString>("badge"); // empty: none
    const QString refresh = QStringLiteral("Here's the refresh I drafted");
    QTest::newRow("update names the existing card")
        << R"({"disposition":"update","existingWidgetName":" Weekly pulse "})" << refresh
        << QStringLiteral("Weekly pulse")
        << QStringLiteral("I found \"Weekly pulse\" already \u2014 I'll refresh it in place.");
    QTest::newRow("update in capitals without a name")
        << R"({"disposition":"UPDATE","headline":"Rivals"})" << refresh << QStringLiteral("Rivals")
        << QStringLiteral("I found this widget already \u2014 I'll refresh it in place.");
    QTest::newRow("headline wins over the existing name")
        << R"({"disposition":"update","headline":" Rivals ","existingWidgetName":"Old"})" << refresh
        << QStringLiteral("Rivals")
        << QStringLiteral("I found \"Old\" already \u2014 I'll refresh it in place.");
    QTest::newRow("create, blank headline, no title")
        << R"({"disposition":"create","headline":"  ","existingWidgetName":7})"
        << QStringLiteral("Here's the widget I drafted") << QString() << QString();
}

void TestWidgetProposalBody::headingTitleAndBadge()
{
    QFETCH(QString, extra);
    QFETCH(QString, heading);
    QFETCH(QString, hero);
    QFETCH(QString, badge);
    Json item = Json::parse(extra.toStdString());
    item["spec"] = rivalSpec();
    HitlPayloadController controller;
    BodyHost h = widgetProposalBodyHost();
    h.show(interruptMessage(item), controller);
    QCOMPARE(h.card()->heading(), heading);
    QCOMPARE(h.card()->heroTitle(), hero);
    auto* shown = h.card()->findChild<UpdateBadge*>();
    QCOMPARE(shown ? shown->text() : QString(), badge);
}

void TestWidgetProposalBody::subjectAndShape_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("shape");
    QTest::newRow("headline chip, known shape")
        << R"({"headline":" Rival bakeries ","spec":{"shapeId":"common.mentions-dossier","subjectId":"s"}})"
        << "Rival bakeries"
        << "Mentions dossier";
    QTest::newRow("no headline, no subject yet")
        << R"({"headline":"  ","spec":{"shapeId":"retail.floor-pulse"}})"
        << QStringLiteral("(new \u2014 will create on confirm)") << "Retail floor pulse";
    QTest::newRow("no headline, a subject id")
        << R"({"spec":{"shapeId":"vet.clinic-pulse","subjectId":"s-9"}})"
        << "(unknown Subject)"
        << "vet.clinic-pulse";
    QTest::newRow("blank shape reads as the default")
        << R"({"spec":{"shapeId":"   ","subjectId":"s-9"}})"
        << "(unknown Subject)"
        << "Subject pulse";
}

void TestWidgetProposalBody::subjectAndShape()
{
    QFETCH(QString, item);
    QFETCH(QString, subject);
    QFETCH(QString, shape);
    HitlPayloadController controller;
    BodyHost h = widgetProposalBodyHost();
    h.show(interruptMessage(Json::parse(item.toStdString())), controller);
    for (const bool editing : {false, true}) {
        QCOMPARE(h.card()->fieldKeys(),
                 (QStringList{"subjectId", "synthesisFocus", "actionPolicy", "shapeId", "size"}));
        QCOMPARE(blockTexts(h.card(), QStringLiteral("subjectId")), QStringList{subject});
        QCOMPARE(blockTexts(h.card(), QStringLiteral("shapeId")), QStringList{shape});
        if (!editing) {
            tapEditToggle(h.body);
        }
    }
}

KELD_TEST(TestWidgetProposalBody);
#include "tst_widget_proposal_body.moc"

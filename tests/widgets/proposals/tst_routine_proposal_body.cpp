#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_kind_samples.h"
#include "proposal_test_support.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "widgets/proposals/routine_proposal_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

const QString kNameHint = QStringLiteral("e.g. \"Morning news round-up\"");
const QString kActionHint =
    QStringLiteral("e.g. \"Pull the overnight mentions and send me a short summary\"");

Json adjustment(const Json& extra = Json::object())
{
    Json item = indexedProposal(routineMorningSpec(), {{"disposition", "adjust-existing"},
                                                       {"existingRoutineName", "Daily mentions"}});
    item.update(extra);
    return item;
}

} // namespace

class TestRoutineProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void adjustmentCard();
    void adjustmentFields_data();
    void adjustmentFields();
    void batchHeading_data();
    void batchHeading();
    void batchRows_data();
    void batchRows();
};

void TestRoutineProposalBody::adjustmentCard()
{
    HitlPayloadController fresh;
    BodyHost h(routineProposalKind().entry.render);
    h.show(interruptMessage(indexedProposal(routineMorningSpec())), fresh);
    QVERIFY(!h.card()->findChild<QWidget*>(QStringLiteral("routineAdjustmentChip")));

    const Message message = interruptMessage(adjustment());
    HitlPayloadController controller;
    h.show(message, controller);
    InteractiveProposalCard* card = h.card();
    QCOMPARE(card->heading(),
             QStringLiteral("I'd rather adjust a check-in you already have running"));
    QCOMPARE(card->heroTitle(), QStringLiteral("Adjusting: Morning mentions"));
    auto* chip = qobject_cast<ElegantToneChip*>(
        card->findChild<QWidget*>(QStringLiteral("routineAdjustmentChip")));
    QVERIFY(chip);
    QCOMPARE(chip->label(), QStringLiteral("Adjustment"));
    QCOMPARE(chip->tone(), ElegantTone::info);
    QVERIFY(!chip->isSolid());
    // The action of an adjustment is neither shown nor edited, and is sent as proposed.
    tapEditToggle(h.body);
    QVERIFY(!fieldWithHint(h.body, kActionHint));
    typeInto(fieldWithHint(h.body, kNameHint), QString());
    tapEditToggle(h.body);
    QCOMPARE(h.card()->heroTitle(), QStringLiteral("Adjusting: Daily mentions"));
    const Json sent =
        routineProposalKind().entry.confirmEvent(nullptr, message, controller)->toJson();
    QCOMPARE(jsonText(sent["editedPayload"][0]["name"]), jsonText(Json("")));
    QCOMPARE(jsonText(sent["editedPayload"][0]["action"]),
             jsonText(Json("Summarise overnight mentions")));

    // With no name and no existing name: no title at all.
    HitlPayloadController second;
    Json nameless = adjustment(Json{{"existingRoutineName", "  "}});
    h.show(interruptMessage(nameless), second);
    tapEditToggle(h.body);
    typeInto(fieldWithHint(h.body, kNameHint), QStringLiteral("  "));
    tapEditToggle(h.body);
    QCOMPARE(h.card()->heroTitle(), QString());
}

void TestRoutineProposalBody::adjustmentFields_data()
{
    QTest::addColumn<QString>("note"); // "-" for absent
    QTest::addColumn<QString>("cadence");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("texts"); // of the blocks, in order
    QTest::newRow("note and schedule")
        << " Move it to 7:30 "
        << "Weekdays at 7:30" << QStringList{"adjustmentNote", "cadenceLabel"}
        << QStringList{"Move it to 7:30", "Weekdays at 7:30"};
    QTest::newRow("schedule only")
        << "-"
        << "Weekdays at 7:30" << QStringList{"cadenceLabel"} << QStringList{"Weekdays at 7:30"};
    QTest::newRow("neither") << "  "
                             << " " << QStringList{"adjustmentNote"}
                             << QStringList{"I'm adjusting this check-in's schedule."};
}

void TestRoutineProposalBody::adjustmentFields()
{
    QFETCH(QString, note);
    QFETCH(QString, cadence);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, texts);
    Json spec = routineMorningSpec();
    spec["cadenceLabel"] = cadence.toStdString();
    Json item = indexedProposal(spec, Json{{"disposition", "adjust-existing"}});
    if (note != QLatin1String("-")) {
        item["adjustmentNote"] = note.toStdString();
    }
    HitlPayloadController controller;
    BodyHost h(routineProposalKind().entry.render);
    h.show(interruptMessage(item), controller);
    QCOMPARE(h.card()->fieldKeys(), keys);
    QStringList shown;
    for (const QString& key : keys) {
        shown += blockTexts(h.card(), key);
    }
    QCOMPARE(shown, texts);
}

void TestRoutineProposalBody::batchHeading_data()
{
    QTest::addColumn<QStringList>("crons");
    QTest::addColumn<QString>("heading");
    QTest::newRow("every one yearly")
        << QStringList{"0 0 1 1 *", "0 0 1 1 *"} << "Dates I'll keep an eye on";
    QTest::newRow("one of them daily")
        << QStringList{"0 0 1 1 *", "0 8 * * *"} << "Check-ins I'd schedule";
    QTest::newRow("close but not the same text")
        << QStringList{"0 0 1 1 *", " 0 0 1 1 *"} << "Check-ins I'd schedule";
}

void TestRoutineProposalBody::batchHeading()
{
    QFETCH(QStringList, crons);
    QFETCH(QString, heading);
    Json payload = Json::array();
    for (const QString& cron : crons) {
        Json spec = routineMorningSpec();
        spec["clockCron"] = cron.toStdString();
        payload.push_back(indexedProposal(spec));
    }
    HitlPayloadController controller;
    BodyHost h(routineProposalKind().entry.render);
    h.show(interruptMessage(payload), controller);
    QVERIFY(h.table());
    QCOMPARE(h.table()->heading(), heading);
}

void TestRoutineProposalBody::batchRows_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("cadence");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tag");      // empty: none
    QTest::addColumn<QString>("subtitle"); // empty: none
    QTest::newRow("new routine") << "{}"
                                 << "Weekdays at 8:00"
                                 << "Morning mentions"
                                 << ""
                                 << "Weekdays at 8:00";
    QTest::newRow("new routine without a schedule label") << "{}"
                                                          << ""
                                                          << "Morning mentions"
                                                          << ""
                                                          << "";
    QTest::newRow("adjustment with a note")
        << R"({"disposition":"adjust-existing","existingRoutineName":" Daily mentions ","adjustmentNote":" Earlier "})"
        << "Weekdays at 7:00"
        << "Adjusting: Daily mentions"
        << "Adjustment"
        << "Earlier";
    QTest::newRow("adjustment of a blank name, without a note")
        << R"({"disposition":"adjust-existing","existingRoutineName":"  "})"
        << "Weekdays at 7:00"
        << "Adjusting: Morning mentions"
        << "Adjustment"
        << "Weekdays at 7:00";
    QTest::newRow("other disposition reads as new") << R"({"disposition":"Adjust-Existing"})"
                                                    << "Weekdays at 8:00"
                                                    << "Morning mentions"
                                                    << ""
                                                    << "Weekdays at 8:00";
}

void TestRoutineProposalBody::batchRows()
{
    QFETCH(QString, extra);
    QFETCH(QString, cadence);
    QFETCH(QString, title);
    QFETCH(QString, tag);
    QFETCH(QString, subtitle);
    Json spec = routineMorningSpec();
    spec["cadenceLabel"] = cadence.toStdString();
    const Json payload = Json::array({indexedProposal(spec, Json::parse(extra.toStdString())),
                                      indexedProposal(routineMorningSpec())});
    HitlPayloadController controller;
    BodyHost h(routineProposalKind().entry.render);
    h.show(interruptMessage(payload), controller);
    QVERIFY(h.table());
    const BatchProposalRow& row = h.table()->row(0)->row();
    QCOMPARE(row.title, title);
    QCOMPARE(row.tag.value_or(QString()), tag);
    QCOMPARE(row.subtitle.has_value(), !subtitle.isEmpty());
    QCOMPARE(row.subtitle.value_or(QString()), subtitle);
    QVERIFY(row.detailLines.isEmpty());
    QVERIFY(row.platforms.isEmpty());
}

KELD_TEST(TestRoutineProposalBody);
#include "tst_routine_proposal_body.moc"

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
};

void TestRoutineProposalBody::adjustmentCard()
{
    ShownKind fresh(routineProposalKind().entry, indexedProposal(routineMorningSpec()));
    QVERIFY(!fresh.card()->findChild<QWidget*>(QStringLiteral("routineAdjustmentChip")));

    ShownKind shown(routineProposalKind().entry, adjustment());
    InteractiveProposalCard* card = shown.card();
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
    tapEditToggle(shown.body());
    QVERIFY(!fieldWithHint(shown.body(), kActionHint));
    typeInto(fieldWithHint(shown.body(), kNameHint), QString());
    tapEditToggle(shown.body());
    QCOMPARE(shown.card()->heroTitle(), QStringLiteral("Adjusting: Daily mentions"));
    const Json sent = shown.sentItem();
    QCOMPARE(jsonText(sent["name"]), jsonText(Json("")));
    QCOMPARE(jsonText(sent["action"]), jsonText(Json("Summarise overnight mentions")));

    // With no name and no existing name: no title at all.
    ShownKind nameless(routineProposalKind().entry,
                       adjustment(Json{{"existingRoutineName", "  "}}));
    tapEditToggle(nameless.body());
    typeInto(fieldWithHint(nameless.body(), kNameHint), QStringLiteral("  "));
    tapEditToggle(nameless.body());
    QCOMPARE(nameless.card()->heroTitle(), QString());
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
    ShownKind kindShown(routineProposalKind().entry, item);
    QCOMPARE(kindShown.card()->fieldKeys(), keys);
    QStringList shown;
    for (const QString& key : keys) {
        shown += blockTexts(kindShown.card(), key);
    }
    QCOMPARE(shown, texts);
}

KELD_TEST(TestRoutineProposalBody);
#include "tst_routine_proposal_body.moc"

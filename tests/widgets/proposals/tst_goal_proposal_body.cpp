#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_kind_samples.h"
#include "proposal_test_support.h"
#include "support/test_clock.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/goal_proposal_body.h"

#include <QDateTime>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

GoalSpec specOf(const char* json)
{
    return GoalSpec::fromJson(Json::parse(json));
}

} // namespace

class TestGoalProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editableValueText_data();
    void editableValueText();
    void summaries_data();
    void summaries();
    void windowSummaryStartsToday();
    void recentOrToday_data();
    void recentOrToday();
    void qualitativeKeepsEarlierValue();
};

void TestGoalProposalBody::editableValueText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole keeps a fraction") << 168.0 << "168.0";
    QTest::newRow("shortest fraction") << 2.5 << "2.5";
    QTest::newRow("no spurious digits") << 0.1 << "0.1";
    QTest::newRow("negative") << -1200.0 << "-1200.0";
    QTest::newRow("a million without exponent") << 1000000.0 << "1000000.0";
}

void TestGoalProposalBody::editableValueText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    Json spec = goalEggSpec();
    spec["targetValue"] = value;
    ShownKind shown(goalProposalKind().entry, Json{{"spec", spec}});
    tapEditToggle(shown.body());
    ProposalTextField* field = fieldWithHint(shown.body(), QStringLiteral("e.g. 168"));
    QVERIFY(field);
    QCOMPARE(field->text(), text);
}

void TestGoalProposalBody::summaries_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("horizon");
    addTextRow(
        "grouped number with unit",
        {R"({"metricName":"Eggs","metricUnit":"eggs","targetValue":1234567,"horizonKind":"ongoing"})",
         "Eggs\nHigher is better", "1,234,567 eggs", "Ongoing"});
    addTextRow(
        "fraction without unit, lower is better",
        {R"({"metricName":" Cost ","metricDirection":"lower_is_better","targetValue":2.5,"horizonKind":"lifespan_of_anchor"})",
         "Cost\nLower is better", "2.5", "For this anchor's lifespan"});
    addTextRow("negative whole number",
               {R"({"metricName":"Balance","targetValue":-1200,"horizonKind":"window"})",
                "Balance\nHigher is better", "-1,200", ""});
    addTextRow("unit stands in for a missing name",
               {R"({"metricUnit":"kg","targetValue":1000})", "kg\nHigher is better", "1,000 kg",
                "Ongoing"});
    addTextRow("nothing to measure, no value", {R"({"metricUnit":"  "})", "", "", "Ongoing"});
    addTextRow(
        "qualitative shows the trimmed description",
        {R"({"metricName":"Mood","targetKind":"qualitative","targetValue":5,"targetDescription":"  Calm mornings "})",
         "Mood\nHigher is better", "Calm mornings", "Ongoing"});
    addTextRow("window with only an end",
               {R"({"horizonKind":"window","horizonEnd":"2026-03-05T00:00:00Z"})", "", "",
                "?  \u2192  5 Mar 2026"});
    addTextRow(
        "window dates in their own zone",
        {R"({"horizonKind":"window","horizonStart":"2025-12-31T23:30:00Z","horizonEnd":"2026-01-01T00:30:00Z"})",
         "", "", "31 Dec 2025  \u2192  1 Jan 2026"});
}

void TestGoalProposalBody::summaries()
{
    QFETCH(QString, spec);
    const GoalSpec goal = specOf(spec.toUtf8().constData());
    QTEST(GoalProposalText::metricSummary(goal), "metric");
    QTEST(GoalProposalText::targetSummary(goal), "target");
    QTEST(GoalProposalText::horizonSummary(goal), "horizon");
}

void TestGoalProposalBody::windowSummaryStartsToday()
{
    const QDateTime noon(QDate(2026, 2, 10), QTime(12, 0), Qt::LocalTime);
    TestClock clock(noon.toMSecsSinceEpoch() * 1000);
    const GoalSpec goal = GoalSpec({.horizonKind = GoalHorizonKind::window,
                                    .horizonStart = Timestamp::now(),
                                    .horizonEnd = Timestamp::parseIso8601("2026-03-05T00:00:00Z")});
    QCOMPARE(GoalProposalText::horizonSummary(goal), QStringLiteral("Today  \u2192  5 Mar 2026"));
}

void TestGoalProposalBody::recentOrToday_data()
{
    QTest::addColumn<qint64>("offsetMinutes"); // from local midnight today
    QTest::addColumn<bool>("recent");
    QTest::newRow("midnight today") << qint64(0) << true;
    QTest::newRow("late tonight") << qint64(23 * 60 + 59) << true;
    QTest::newRow("midnight tomorrow") << qint64(24 * 60) << false;
    QTest::newRow("seven days ago") << qint64(-7 * 24 * 60) << true;
    QTest::newRow("just after eight days ago") << qint64(-8 * 24 * 60 + 1) << true;
    QTest::newRow("eight days ago") << qint64(-8 * 24 * 60) << false;
}

void TestGoalProposalBody::recentOrToday()
{
    QFETCH(qint64, offsetMinutes);
    QFETCH(bool, recent);
    const QDateTime midnight(QDate(2026, 2, 10), QTime(0, 0), Qt::LocalTime);
    TestClock clock(midnight.addSecs(15 * 3600).toMSecsSinceEpoch() * 1000);
    const auto at = Timestamp::fromMicrosSinceEpoch(
        (midnight.toMSecsSinceEpoch() + offsetMinutes * 60000) * 1000, false);
    QCOMPARE(GoalProposalText::isRecentOrToday(at), recent);
    QCOMPARE(GoalProposalText::isRecentOrToday(std::nullopt), false);
}

void TestGoalProposalBody::qualitativeKeepsEarlierValue()
{
    ShownKind shown(goalProposalKind().entry, Json{{"spec", goalEggSpec()}});
    tapEditToggle(shown.body());
    typeInto(fieldWithHint(shown.body(), QStringLiteral("e.g. 168")), QStringLiteral("180"));
    tap(chipLabelled(shown.body(), QStringLiteral("Qualitative")));
    QVERIFY(!fieldWithHint(shown.body(), QStringLiteral("e.g. 168")));
    ProposalTextField* description =
        fieldWithHint(shown.body(), QStringLiteral("Describe the outcome"));
    QVERIFY(description->isMultiline());
    typeInto(description, QStringLiteral("Healthy flock"));
    // Switching back shows the typed value again.
    tap(chipLabelled(shown.body(), QStringLiteral("Numeric")));
    QCOMPARE(fieldWithHint(shown.body(), QStringLiteral("e.g. 168"))->text(),
             QStringLiteral("180"));
    tap(chipLabelled(shown.body(), QStringLiteral("Qualitative")));
    const Json sent = shown.sentItem();
    QCOMPARE(sent["targetKind"].get<std::string>(), std::string("qualitative"));
    QCOMPARE(sent["targetDescription"].get<std::string>(), std::string("Healthy flock"));
    QCOMPARE(sent["targetValue"].dump(), std::string("180.0"));
}

KELD_TEST(TestGoalProposalBody);
#include "tst_goal_proposal_body.moc"

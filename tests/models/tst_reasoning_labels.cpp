#include "support/test_registry.h"

#include "models/reasoning_labels.h"
#include "models/thinking_round.h"
#include "models/thinking_step.h"
#include "support/reasoning_fixtures.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using ReasoningFixtures::round;
using ReasoningFixtures::sources;
using ReasoningFixtures::step;

namespace {

QList<ThinkingStep> steps(const QList<const char*>& jsons)
{
    QList<ThinkingStep> list;
    for (const char* json : jsons) {
        list.append(step(json));
    }
    return list;
}

} // namespace

class TestReasoningLabels final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void elapsed_data();
    void elapsed();
    void batchLabels_data();
    void batchLabels();
    void liveStatus_data();
    void liveStatus();
    void settledLine_data();
    void settledLine();
    void latestSource_data();
    void latestSource();
    void sourceLogText_data();
    void sourceLogText();
    void stepGetters();
    void firstLine();
};

void TestReasoningLabels::elapsed_data()
{
    QTest::addColumn<std::optional<qint64>>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("no live start") << std::optional<qint64>() << "Reading";
    QTest::newRow("2.9 s shows no suffix") << std::optional<qint64>(2900) << "Reading";
    QTest::newRow("3 s") << std::optional<qint64>(3000) << "Reading · 3s";
    QTest::newRow("59.9 s is cut to 59") << std::optional<qint64>(59900) << "Reading · 59s";
    QTest::newRow("60 s") << std::optional<qint64>(60000) << "Reading · 1:00";
    QTest::newRow("65 s") << std::optional<qint64>(65000) << "Reading · 1:05";
    QTest::newRow("an hour stays in minutes")
        << std::optional<qint64>(3'661'000) << "Reading · 61:01";
}

void TestReasoningLabels::elapsed()
{
    QFETCH(std::optional<qint64>, ms);
    QFETCH(QString, text);
    QCOMPARE(ReasoningLabels::withElapsed(QStringLiteral("Reading"), ms), text);
}

void TestReasoningLabels::batchLabels_data()
{
    QTest::addColumn<QList<ThinkingStep>>("batch");
    QTest::addColumn<bool>("search");
    QTest::addColumn<QString>("live");
    QTest::addColumn<QString>("settled");
    QTest::newRow("tasks, one done")
        << steps({R"({"message":"a","toolName":"create_task","status":"done","durationMs":0})",
                  R"({"message":"b","toolName":"create_task"})",
                  R"({"message":"c","toolName":"plan","status":"executing"})"})
        << false << "Working on 3 tasks · 1/3"
        << "Ran 3 tasks";
    QTest::newRow("search with summed durations")
        << steps({R"({"message":"a","toolName":"web_search","status":"done","durationMs":1200})",
                  R"({"message":"b","toolName":"crm","status":"done","durationMs":3000})"})
        << true << "Checking 2 sources · 2/2"
        << "Searched 2 sources · 4.2s";
    QTest::newRow("read inside a longer word counts")
        << steps({R"({"message":"a","toolName":"spreadsheet_reader","status":"ok"})"}) << true
        << "Checking 1 source · 1/1"
        << "Searched 1 source";
    QTest::newRow("message stands in for a missing tool name")
        << steps({R"({"message":"Fetching prices"})", R"({"message":"Plan"})"}) << true
        << "Checking 2 sources · 0/2"
        << "Searched 2 sources";
    QTest::newRow("one task") << steps({R"({"message":"Draft","status":"ok","durationMs":61000})"})
                              << false << "Working on 1 task · 1/1"
                              << "Ran 1 task · 1m 1s";
}

void TestReasoningLabels::batchLabels()
{
    QFETCH(QList<ThinkingStep>, batch);
    QFETCH(bool, search);
    QFETCH(QString, live);
    QFETCH(QString, settled);
    QCOMPARE(ReasoningLabels::batchIsSourceSearch(batch), search);
    QCOMPARE(ReasoningLabels::liveBatchLabel(batch), live);
    QCOMPARE(ReasoningLabels::settledBatchLabel(batch), settled);
}

void TestReasoningLabels::liveStatus_data()
{
    QTest::addColumn<QList<ThinkingRound>>("rounds");
    QTest::addColumn<QByteArray>("sourceList");
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<QString>("text");
    const QByteArray twoSources =
        R"([{"key":"a","ts":"2026-01-01T10:00:02","message":"Reading reviews"},
            {"key":"b","ts":"2026-01-01T10:00:01","message":"Reading menus"}])";
    QTest::newRow("first reasoning line")
        << QList<ThinkingRound>{round(0, QStringLiteral("\n  Comparing prices  \nthen more"))}
        << QByteArray("[]") << std::optional<QString>() << "Comparing prices";
    QTest::newRow("one step's message")
        << QList<ThinkingRound>{round(0, QStringLiteral("Plan"),
                                      steps({R"({"message":"Looking up the calendar"})"}))}
        << QByteArray("[]") << std::optional<QString>() << "Looking up the calendar";
    QTest::newRow("running batch")
        << QList<ThinkingRound>{round(
               0, {}, steps({R"({"message":"a","status":"ok"})", R"({"message":"b"})"}))}
        << QByteArray("[]") << std::optional<QString>() << "Working on 2 tasks · 1/2";
    QTest::newRow("finished batch while live")
        << QList<ThinkingRound>{round(0, {},
                                      steps({R"({"message":"a","status":"ok","durationMs":500})",
                                             R"({"message":"b","status":"ok","durationMs":700})"}))}
        << QByteArray("[]") << std::optional<QString>() << "Ran 2 tasks · 1.2s";
    const QList<ThinkingRound> emptyLast{
        round(0, QStringLiteral("Earlier"), steps({R"({"message":"Done before"})"})),
        round(1, QStringLiteral("   "))};
    QTest::newRow("empty last round: latest source")
        << emptyLast << twoSources << std::optional<QString>("Working") << "Reading reviews";
    QTest::newRow("empty last round: status line")
        << emptyLast << QByteArray(R"([{"key":"a","ts":"1","message":""}])")
        << std::optional<QString>("Looking at your data") << "Looking at your data";
    QTest::newRow("empty last round: Thinking")
        << emptyLast << QByteArray("[]") << std::optional<QString>("") << "Thinking";
    QTest::newRow("no rounds at all")
        << QList<ThinkingRound>{} << QByteArray("[]") << std::optional<QString>() << "Thinking";
}

void TestReasoningLabels::liveStatus()
{
    QFETCH(QList<ThinkingRound>, rounds);
    QFETCH(QByteArray, sourceList);
    QFETCH(std::optional<QString>, status);
    QFETCH(QString, text);
    QCOMPARE(ReasoningLabels::liveStatusText(rounds, sources(sourceList.constData()), status),
             text);
}

void TestReasoningLabels::settledLine_data()
{
    QTest::addColumn<QList<ThinkingRound>>("rounds");
    QTest::addColumn<int>("sourceCount");
    QTest::addColumn<std::optional<QString>>("duration");
    QTest::addColumn<QString>("text");
    const QList<ThinkingRound> oneStep{round(0, {}, steps({R"({"message":"a"})"}))};
    const QList<ThinkingRound> threeSteps{
        round(0, {}, steps({R"({"message":"a"})"})),
        round(1, QStringLiteral("x"), steps({R"({"message":"b"})", R"({"message":"c"})"}))};
    QTest::newRow("duration only, sources not counted without steps")
        << QList<ThinkingRound>{round(0, QStringLiteral("x"))} << 3
        << std::optional<QString>("Thought for 12s") << "Thought for 12s";
    QTest::newRow("everything") << threeSteps << 2 << std::optional<QString>("Thought for 12s")
                                << "Thought for 12s · 3 steps · 2 sources";
    QTest::newRow("singulars") << oneStep << 1 << std::optional<QString>() << "1 step · 1 source";
    QTest::newRow("nothing") << QList<ThinkingRound>{} << 0 << std::optional<QString>()
                             << "Thought for a moment";
}

void TestReasoningLabels::settledLine()
{
    QFETCH(QList<ThinkingRound>, rounds);
    QFETCH(int, sourceCount);
    QFETCH(std::optional<QString>, duration);
    QFETCH(QString, text);
    QCOMPARE(ReasoningLabels::composeSettledLine(rounds, sourceCount, duration), text);
}

void TestReasoningLabels::latestSource_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("index");
    QTest::newRow("empty") << QByteArray("[]") << -1;
    QTest::newRow("greatest ts") << QByteArray(R"([{"ts":"b"},{"ts":"c"},{"ts":"a"}])") << 1;
    QTest::newRow("ties go to the later entry") << QByteArray(R"([{"ts":"b"},{"ts":"b"}])") << 1;
    QTest::newRow("a ts that is no text never wins")
        << QByteArray(R"([{"ts":"a"},{"ts":99},{}])") << 0;
    QTest::newRow("first without ts gives way to a text ts")
        << QByteArray(R"([{"ts":5},{"ts":"a"}])") << 1;
    QTest::newRow("none with a text ts keeps the first") << QByteArray(R"([{},{"ts":1}])") << 0;
}

void TestReasoningLabels::latestSource()
{
    QFETCH(QByteArray, list);
    QFETCH(int, index);
    const QList<JsonObject> entries = sources(list.constData());
    const std::optional<qsizetype> at = ReasoningLabels::latestSourceIndex(entries);
    QCOMPARE(at ? int(*at) : -1, index);
    const std::optional<JsonObject> latest = ReasoningLabels::latestSourceEntry(entries);
    QCOMPARE(latest.has_value(), index >= 0);
}

void TestReasoningLabels::sourceLogText_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("text");
    QTest::newRow("message") << QByteArray(R"({"message":"Reading","label":"web"})") << "Reading";
    QTest::newRow("empty message falls to label")
        << QByteArray(R"({"message":"","label":"web"})") << "web";
    QTest::newRow("wrong types are skipped")
        << QByteArray(R"({"message":12,"label":["web"]})") << "Working…";
}

void TestReasoningLabels::sourceLogText()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, text);
    QCOMPARE(ReasoningLabels::sourceLogText(JsonObject(Json::parse(entry.toStdString()))), text);
}

void TestReasoningLabels::stepGetters()
{
    QVERIFY(ReasoningLabels::isInFlight(step(R"({"message":"a"})")));
    QVERIFY(ReasoningLabels::isInFlight(step(R"({"message":"a","status":"executing"})")));
    QVERIFY(!ReasoningLabels::isInFlight(step(R"({"message":"a","status":"error"})")));
    QVERIFY(!ReasoningLabels::hasDigest(step(R"({"message":"a","argsDigest":""})")));
    QVERIFY(ReasoningLabels::hasDigest(step(R"({"message":"a","durationMs":0})")));
    QVERIFY(ReasoningLabels::hasDigest(step(R"({"message":"a","resultDigest":"3 rows"})")));
    QVERIFY(ReasoningLabels::hasDigest(step(R"({"message":"a","progressSources":[{}]})")));
}

void TestReasoningLabels::firstLine()
{
    QCOMPARE(ReasoningLabels::firstLine(QStringLiteral("  one  \n two")), QStringLiteral("one"));
    QCOMPARE(ReasoningLabels::firstLine(QStringLiteral("\n\n")), QString());
}

KELD_TEST(TestReasoningLabels);
#include "tst_reasoning_labels.moc"

#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/decision.h"
#include "models/decision_action.h"
#include "models/decision_execution.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "support/test_clock.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>

using Json = nlohmann::ordered_json;

namespace {

constexpr char kZoneRule[] = "CET-1CEST,M3.5.0,M10.5.0/3";
// TestClock's default start, 2024-01-01T00:00:00Z, as a local time in kZoneRule.
constexpr char kNowLocal[] = "2024-01-01T01:00:00.000";

using JsonTest::parsed;

// A fixture name ("decisions/decision_full.json") or inline JSON text.
Json input(const QString& source)
{
    return source.endsWith(QLatin1String(".json"))
               ? Fixtures::json(QStringLiteral("models/") + source)
               : parsed(source);
}

template <class T> QString decisionsDumpOf(const T& record)
{
    return QString::fromStdString(record.toJson().dump());
}

// What {} writes, with the reading time as both times.
QString defaultRule()
{
    return QStringLiteral(R"({"id":"","userId":"","condition":"","action":"","description":"",)"
                          R"("status":"ACTIVE","priority":"MEDIUM","triggerCount":0,)"
                          R"("lastTriggeredAt":null,"createdAt":"%1","updatedAt":"%1",)"
                          R"("deletedAt":null,"actions":[],"origin":"MANUAL","boundTo":[]})")
        .arg(kNowLocal);
}

QString defaultRuleWith(const char* from, const char* to)
{
    return defaultRule().replace(QLatin1String(from), QLatin1String(to));
}

QString repeated(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

} // namespace

class TestDecisions final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        m_savedZone = qgetenv("TZ");
        qputenv("TZ", kZoneRule);
        tzset();
        m_clock = std::make_unique<TestClock>();
    }

    void cleanupTestCase()
    {
        m_clock.reset();
        if (m_hadZone) {
            qputenv("TZ", m_savedZone);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

    void readsRule_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("written");
        QTest::newRow("every field, options sorted stably, written in the documented order")
            << "decisions/decision_full.json"
            << R"({"id":"d1","userId":"u1","condition":"A customer asks about prices",)"
               R"("action":"Answer with the current price list","description":"Price questions",)"
               R"("status":"PAUSED","priority":"CRITICAL","triggerCount":12,)"
               R"("lastTriggeredAt":"2025-02-03T12:00:00.500Z",)"
               R"("createdAt":"2025-01-01T09:00:00.000","updatedAt":"2025-02-01T08:00:00.000Z",)"
               R"("deletedAt":null,"actions":[)"
               R"({"id":"a1","prose":"Send the price list","relevanceScore":3,"sortOrder":0,)"
               R"("requiresApproval":true},)"
               R"({"prose":"Same position, later in the reply","relevanceScore":1,"sortOrder":0},)"
               R"({"prose":"Ask for dates","relevanceScore":7,"sortOrder":1,)"
               R"("requiresApproval":false},)"
               R"({"id":"a3","prose":"Offer a call","relevanceScore":10,"sortOrder":2}],)"
               R"("origin":"TOVIA_AUTHORING","boundTo":["pipeline:messaging","content.layer2"]})";
        QTest::newRow("no keys: defaults and the reading time") << "{}" << defaultRule();
        QTest::newRow("urgent in any case is written as critical")
            << R"({"priority":"uRgEnT"})"
            << defaultRuleWith(R"("priority":"MEDIUM")", R"("priority":"CRITICAL")");
        QTest::newRow("priority outside the list reads as medium")
            << R"({"priority":"top"})" << defaultRule();
        QTest::newRow("low priority")
            << R"({"priority":"low"})"
            << defaultRuleWith(R"("priority":"MEDIUM")", R"("priority":"LOW")");
        QTest::newRow("lower-case origin written in upper case")
            << R"({"origin":"tovia_authoring"})"
            << defaultRuleWith(R"("origin":"MANUAL")", R"("origin":"TOVIA_AUTHORING")");
        QTest::newRow("relevance prompt origin")
            << R"({"origin":"Relevance_Prompt"})"
            << defaultRuleWith(R"("origin":"MANUAL")", R"("origin":"RELEVANCE_PROMPT")");
        QTest::newRow("origin outside the list reads as manual")
            << R"({"origin":"import"})" << defaultRule();
        QTest::newRow("lower-case status")
            << R"({"status":"archived"})"
            << defaultRuleWith(R"("status":"ACTIVE")", R"("status":"ARCHIVED")");
        QTest::newRow("status outside the list reads as active")
            << R"({"status":"sleeping"})" << defaultRule();
        QTest::newRow("actions as object give no options")
            << R"({"actions":{"prose":"x"}})" << defaultRule();
        QTest::newRow("actions as text give no options") << R"({"actions":"x"})" << defaultRule();
        QTest::newRow("null times and empty scope")
            << R"({"lastTriggeredAt":null,"createdAt":null,"boundTo":[]})" << defaultRule();
    }

    void readsRule()
    {
        QFETCH(QString, source);
        QFETCH(QString, written);
        const Decision rule = Decision::fromJson(input(source));
        QCOMPARE(decisionsDumpOf(rule), written);
        QCOMPARE(decisionsDumpOf(Decision::fromJson(rule.toJson())), written);
    }

    void unwrittenFields_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<qint64>("relevanceScore");
        QTest::addColumn<bool>("alertsOperator");
        QTest::newRow("missing score reads 5, missing alerts read true") << "{}" << 5LL << true;
        QTest::newRow("score 0 stays 0, false stays false")
            << R"({"relevanceScore":0,"alertsOperator":false})" << 0LL << false;
        QTest::newRow("score is not limited to 1..10")
            << R"({"relevanceScore":42,"alertsOperator":true})" << 42LL << true;
    }

    void unwrittenFields()
    {
        QFETCH(QString, source);
        QFETCH(qint64, relevanceScore);
        QFETCH(bool, alertsOperator);
        const Decision rule = Decision::fromJson(input(source));
        QCOMPARE(rule.relevanceScore(), relevanceScore);
        QCOMPARE(rule.alertsOperator(), alertsOperator);
        const QString written = decisionsDumpOf(rule);
        QVERIFY(!written.contains(QLatin1String("relevanceScore")));
        QVERIFY(!written.contains(QLatin1String("alertsOperator")));
    }

    void ruleReadingFails_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;
        QTest::newRow("not an object") << "[]" << K::Type << "";
        QTest::newRow("id as number") << R"({"id":1})" << K::Type << "id";
        QTest::newRow("description as flag")
            << R"({"description":false})" << K::Type << "description";
        QTest::newRow("fractional relevance score")
            << R"({"relevanceScore":7.5})" << K::Type << "relevanceScore";
        QTest::newRow("relevance score as text")
            << R"({"relevanceScore":"5"})" << K::Type << "relevanceScore";
        QTest::newRow("trigger count written as fraction")
            << R"({"triggerCount":3.0})" << K::Type << "triggerCount";
        QTest::newRow("creation time that is not a date")
            << R"({"createdAt":"last week"})" << K::Format << "createdAt";
        QTest::newRow("deletion time as number")
            << R"({"deletedAt":1714558830})" << K::Type << "deletedAt";
        QTest::newRow("alerts flag as text")
            << R"({"alertsOperator":"true"})" << K::Type << "alertsOperator";
        QTest::newRow("priority as number") << R"({"priority":3})" << K::Type << "priority";
        QTest::newRow("option id as number fails the rule")
            << R"({"actions":["skipped",{"id":7,"prose":"x"}]})" << K::Type << "actions[1].id";
        QTest::newRow("option prose as list")
            << R"({"actions":[{"prose":[]}]})" << K::Type << "actions[0].prose";
        QTest::newRow("option approval as text") << R"({"actions":[{"requiresApproval":"yes"}]})"
                                                 << K::Type << "actions[0].requiresApproval";
        QTest::newRow("scope as single text") << R"({"boundTo":"all"})" << K::Type << "boundTo";
        QTest::newRow("scope tag that is not text")
            << R"({"boundTo":["pipeline:messaging",5]})" << K::Type << "boundTo[1]";
    }

    void ruleReadingFails()
    {
        QFETCH(QString, source);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        try {
            (void)Decision::fromJson(input(source));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.key(), key);
        }
    }

    void readsOption_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("written");
        QTest::newRow("no keys, neither id nor approval written")
            << "{}"
            << R"({"prose":"","relevanceScore":5,"sortOrder":0})";
        QTest::newRow("score 0 reads 1") << R"({"relevanceScore":0})"
                                         << R"({"prose":"","relevanceScore":1,"sortOrder":0})";
        QTest::newRow("score 42 reads 10") << R"({"relevanceScore":42})"
                                           << R"({"prose":"","relevanceScore":10,"sortOrder":0})";
        QTest::newRow("score as whole-number text")
            << R"({"relevanceScore":"3"})"
            << R"({"prose":"","relevanceScore":3,"sortOrder":0})";
        QTest::newRow("score as other text reads 5")
            << R"({"relevanceScore":"high"})"
            << R"({"prose":"","relevanceScore":5,"sortOrder":0})";
        QTest::newRow("score as fractional text reads 5")
            << R"({"relevanceScore":"7.5"})"
            << R"({"prose":"","relevanceScore":5,"sortOrder":0})";
        QTest::newRow("score as text beyond range is clamped")
            << R"({"relevanceScore":"-40"})"
            << R"({"prose":"","relevanceScore":1,"sortOrder":0})";
        QTest::newRow("fractional score truncated")
            << R"({"relevanceScore":7.9})"
            << R"({"prose":"","relevanceScore":7,"sortOrder":0})";
        QTest::newRow("huge score clamped") << R"({"relevanceScore":1e300})"
                                            << R"({"prose":"","relevanceScore":10,"sortOrder":0})";
        QTest::newRow("score as flag reads 5")
            << R"({"relevanceScore":true})"
            << R"({"prose":"","relevanceScore":5,"sortOrder":0})";
        QTest::newRow("sort order as text reads 0")
            << R"({"sortOrder":"2"})"
            << R"({"prose":"","relevanceScore":5,"sortOrder":0})";
        QTest::newRow("negative fractional sort order truncated toward zero")
            << R"({"sortOrder":-1.7})"
            << R"({"prose":"","relevanceScore":5,"sortOrder":-1})";
        QTest::newRow("sort order beyond int held at its limit")
            << R"({"sortOrder":1e20})"
            << R"({"prose":"","relevanceScore":5,"sortOrder":2147483647})";
        QTest::newRow("every field, prose trimmed")
            << R"({"requiresApproval":false,"sortOrder":3,"relevanceScore":8,)"
               R"("prose":"\n Offer a call\t","id":"a1"})"
            << R"({"id":"a1","prose":"Offer a call","relevanceScore":8,"sortOrder":3,)"
               R"("requiresApproval":false})";
    }

    void readsOption()
    {
        QFETCH(QString, source);
        QFETCH(QString, written);
        QCOMPARE(decisionsDumpOf(DecisionAction::fromJson(input(source))), written);
    }

    void builtOptionWritesAllFiveFields()
    {
        const DecisionAction option({.id = QStringLiteral("a9"),
                                     .prose = QStringLiteral("Call back"),
                                     .relevanceScore = 6,
                                     .sortOrder = 4,
                                     .requiresApproval = true});
        QCOMPARE(decisionsDumpOf(option),
                 QStringLiteral(R"({"id":"a9","prose":"Call back","relevanceScore":6,)"
                                R"("sortOrder":4,"requiresApproval":true})"));
    }

    void copyWith_data()
    {
        QTest::addColumn<bool>("changeAll");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("alertsOperator");
        const QString base = defaultRuleWith(R"("id":"")", R"("id":"d1")")
                                 .replace(QStringLiteral(R"("actions":[])"),
                                          QStringLiteral(R"("actions":[{"prose":"old",)"
                                                         R"("relevanceScore":5,"sortOrder":0}])"));
        QTest::newRow("nothing given keeps every field") << false << base << true;
        QTest::newRow("actions, alerts and priority replaced")
            << true
            << QString(base)
                   .replace(QStringLiteral(R"("priority":"MEDIUM")"),
                            QStringLiteral(R"("priority":"HIGH")"))
                   .replace(QStringLiteral(R"({"prose":"old","relevanceScore":5,"sortOrder":0})"),
                            QStringLiteral(R"({"prose":"new","relevanceScore":9,"sortOrder":1})"))
            << false;
    }

    void copyWith()
    {
        QFETCH(bool, changeAll);
        QFETCH(QString, written);
        QFETCH(bool, alertsOperator);
        const Decision rule = Decision::fromJson(
            parsed(QStringLiteral(R"({"id":"d1","actions":[{"prose":"old"}]})")));
        Decision::Changes changes;
        if (changeAll) {
            changes = {.actions = QList<DecisionAction>{DecisionAction(
                           {.prose = QStringLiteral("new"), .relevanceScore = 9, .sortOrder = 1})},
                       .alertsOperator = false,
                       .priority = DecisionPriority::HIGH};
        }
        const Decision copy = rule.copyWith(changes);
        QCOMPARE(decisionsDumpOf(copy), written);
        QCOMPARE(copy.alertsOperator(), alertsOperator);
    }

    void previews_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("preview");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("exactly 80 characters unchanged") << repeated('a', 80) << repeated('a', 80);
        QTest::newRow("81 characters cut to 80 and dots")
            << repeated('b', 81) << repeated('b', 80) + QStringLiteral("...");
        QTest::newRow("length counted in UTF-16 code units")
            << QString(41, QChar(0x00e9)) + QString(40, QLatin1Char('x'))
            << QString(41, QChar(0x00e9)) + QString(39, QLatin1Char('x')) + QStringLiteral("...");
    }

    void previews()
    {
        QFETCH(QString, text);
        QFETCH(QString, preview);
        Json json = Json::object();
        json["condition"] = text.toStdString();
        json["action"] = (text + QStringLiteral("!")).toStdString();
        const Decision rule = Decision::fromJson(json);
        QCOMPARE(rule.conditionPreview(), preview);
        const QString action = text + QStringLiteral("!");
        QCOMPARE(rule.actionPreview(),
                 action.size() > 80 ? action.left(80) + QStringLiteral("...") : action);
    }

    void readsExecution_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("createdAt");
        const QString now = QString::fromLatin1(kNowLocal);
        QTest::newRow("no keys") << "{}"
                                 << "DecisionExecutionType.conversation"
                                 << ""
                                 << "" << now;
        QTest::newRow("draft in lower case, texts trimmed, time parsed")
            << R"({"id":12,"type":"draft","summary":"  Sent a reply ","status":" done ",)"
               R"("createdAt":"2025-02-01T10:00:00Z"})"
            << "DecisionExecutionType.draft"
            << "Sent a reply"
            << "done"
            << "2025-02-01T10:00:00.000Z";
        QTest::newRow("type that merely begins with DRAFT") << R"({"type":"DRAFTED"})"
                                                            << "DecisionExecutionType.conversation"
                                                            << ""
                                                            << "" << now;
        QTest::newRow("unparsable creation time gets the reading time")
            << R"({"createdAt":"yesterday"})"
            << "DecisionExecutionType.conversation"
            << ""
            << "" << now;
        QTest::newRow("creation time as number gets the reading time")
            << R"({"createdAt":20250201})"
            << "DecisionExecutionType.conversation"
            << ""
            << "" << now;
        QTest::newRow("not an object reads as no keys") << "[1]"
                                                        << "DecisionExecutionType.conversation"
                                                        << ""
                                                        << "" << now;
    }

    void readsExecution()
    {
        QFETCH(QString, source);
        QFETCH(QString, type);
        QFETCH(QString, summary);
        QFETCH(QString, status);
        QFETCH(QString, createdAt);
        const DecisionExecution run = DecisionExecution::fromJson(input(source));
        QCOMPARE(enumText(run.type()), type);
        QCOMPARE(run.summary(), summary);
        QCOMPARE(run.status(), status);
        QCOMPARE(run.createdAt().toIso8601(), createdAt);
    }

    void executionReadingFails_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("key");
        QTest::newRow("type as number") << R"({"type":1})"
                                        << "type";
        QTest::newRow("summary as object") << R"({"summary":{}})"
                                           << "summary";
        QTest::newRow("status as flag") << R"({"status":true})"
                                        << "status";
    }

    void executionReadingFails()
    {
        QFETCH(QString, source);
        QFETCH(QString, key);
        try {
            (void)DecisionExecution::fromJson(input(source));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), JsonReadError::Kind::Type);
            QCOMPARE(e.key(), key);
        }
    }

    void enumerationTexts()
    {
        QCOMPARE(enumText(decisionStatusFromString(QStringLiteral("Completed"))),
                 QStringLiteral("DecisionStatus.COMPLETED"));
        QCOMPARE(enumText(decisionPriorityFromString(std::nullopt)),
                 QStringLiteral("DecisionPriority.MEDIUM"));
        QCOMPARE(enumText(decisionOriginFromString(QStringLiteral("migration"))),
                 QStringLiteral("DecisionOrigin.migration"));
    }

private:
    std::unique_ptr<TestClock> m_clock;
    QByteArray m_savedZone;
    bool m_hadZone = false;
};

KELD_TEST(TestDecisions);
#include "tst_decisions.moc"

#include "support/test_registry.h"

#include "models/competition_warning.h"
#include "models/proposed_subject.h"
#include "models/strategy.h"
#include "models/strategy_reference.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::parsed;

QString strategiesOptionalText(const std::optional<QString>& text)
{
    return text ? QStringLiteral("\"%1\"").arg(*text) : QStringLiteral("-");
}

QString optionalNumber(std::optional<qint64> number)
{
    return number ? QString::number(*number) : QStringLiteral("-");
}

QString optionalTime(const std::optional<Timestamp>& time)
{
    return time ? time->toIso8601() : QStringLiteral("-");
}

QString references(const std::optional<Strategy::References>& list)
{
    if (!list) {
        return QStringLiteral("-");
    }
    QStringList parts;
    for (const StrategyReference& reference : *list) {
        parts.append(reference.id() + u'=' + reference.name());
    }
    return u'[' + parts.join(u',') + u']';
}

// Every field of a strategy on one line, for whole-value comparisons.
QString describe(const Strategy& s)
{
    return QStringList(
               {
                   s.id(),
                   s.name(),
                   s.narrative(),
                   enumText(s.status()),
                   strategiesOptionalText(s.parentStrategyId()),
                   s.goalIds().join(u','),
                   s.subjectIds().join(u','),
                   s.playbookIds().join(u','),
                   optionalNumber(s.expectedTimeToFirstSignalMin()),
                   optionalNumber(s.expectedTimeToOutcomeMin()),
                   strategiesOptionalText(s.reviewCronSchedule()),
                   optionalTime(s.proposedAt()),
                   optionalTime(s.activatedAt()),
                   optionalTime(s.lastReviewedAt()),
                   s.lastReviewVerdict() ? enumText(*s.lastReviewVerdict()) : QStringLiteral("-"),
                   references(s.hydratedGoals()),
                   references(s.hydratedSubjects()),
                   references(s.hydratedPlaybooks()),
               })
        .join(QStringLiteral(" | "));
}

constexpr char kEmptyStrategy[] =
    " |  |  | StrategyStatus.pending | - |  |  |  | - | - | - | - | - | - "
    "| - | - | - | -";

} // namespace

class TestStrategies final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsFullStrategy()
    {
        const auto strategy = Strategy::fromJson(
            Fixtures::json(QStringLiteral("models/strategies/strategy_full.json")));
        QCOMPARE(describe(strategy),
                 QStringLiteral(
                     "str_01 | Own the water debate | Answer every claim about the reservoir "
                     "within a day. | StrategyStatus.active | \"str_00\" | goal_1,goal_2 | sub_1 "
                     "| pb_1,42 | 1440 | 43200 | \"0 9 * * MON\" | 2024-04-30T08:00:00.123Z "
                     "| 2024-05-01T07:30:00.000Z | 2024-05-06T09:00:00.000 "
                     "| StrategyReviewVerdict.onTrack "
                     "| [goal_1=Reply within a day,goal_2=Fewer false claims] "
                     "| [sub_1=City reservoir] | [pb_1=Rapid rebuttal,42=]"));
    }

    void readsWithoutFailing_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("described");
        const QString empty = QString::fromLatin1(kEmptyStrategy);

        QTest::newRow("no keys at all") << "{}" << empty;
        QTest::newRow("not an object") << "[1,2]" << empty;
        QTest::newRow("nulls read as absent")
            << R"({"id":null,"status":null,"goalIds":null,"proposedAt":null,"hydrated":null})"
            << empty;
        QTest::newRow("numbers and flags read as their text")
            << R"({"id":12,"name":true,"narrative":2.5,"parentStrategyId":0,)"
               R"("reviewCronSchedule":false})"
            << QStringLiteral("12 | true | 2.5 | StrategyStatus.pending | \"0\" |  |  |  | - | - "
                              "| \"false\" | - | - | - | - | - | - | -");
    }

    void readsWithoutFailing()
    {
        QFETCH(QString, input);
        QFETCH(QString, described);
        QCOMPARE(describe(Strategy::fromJson(parsed(input))), described);
    }

    void status_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("status");
        QTest::newRow("lower-case wire text") << R"("active")"
                                              << "StrategyStatus.active";
        QTest::newRow("mixed-case wire text") << R"("SuPerSeded")"
                                              << "StrategyStatus.superseded";
        QTest::newRow("every status is known") << R"("abandoned")"
                                               << "StrategyStatus.abandoned";
        QTest::newRow("status outside the list") << R"("ARCHIVED")"
                                                 << "StrategyStatus.pending";
        QTest::newRow("numeric status") << "2"
                                        << "StrategyStatus.pending";
        QTest::newRow("absent status") << "null"
                                       << "StrategyStatus.pending";
    }

    void status()
    {
        QFETCH(QString, value);
        QFETCH(QString, status);
        QCOMPARE(enumText(Strategy::fromJson(parsed(R"({"status":)" + value + u'}')).status()),
                 status);
    }

    void verdict_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("lower-case wire text") << R"("off_pace")"
                                              << "StrategyReviewVerdict.offPace";
        QTest::newRow("words joined by a hyphen") << R"("off-pace")"
                                                  << "-";
        QTest::newRow("shared value name") << R"("Achieved")"
                                           << "StrategyReviewVerdict.achieved";
        QTest::newRow("numeric verdict") << "1"
                                         << "-";
        QTest::newRow("absent verdict") << "null"
                                        << "-";
    }

    void verdict()
    {
        QFETCH(QString, value);
        QFETCH(QString, verdict);
        const auto read = Strategy::fromJson(parsed(R"({"lastReviewVerdict":)" + value + u'}'))
                              .lastReviewVerdict();
        QCOMPARE(read ? enumText(*read) : QStringLiteral("-"), verdict);
    }

    void idLists_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("ids");
        QTest::newRow("null and empty elements are dropped") << R"(["g1",null,"",7])"
                                                             << "g1,7";
        QTest::newRow("elements of any type become text") << R"([1.5,true,{"a":1}])"
                                                          << R"(1.5,true,{"a":1})";
        QTest::newRow("text instead of a list") << R"("g1")"
                                                << "";
        QTest::newRow("object instead of a list") << R"({"0":"g1"})"
                                                  << "";
    }

    void idLists()
    {
        QFETCH(QString, value);
        QFETCH(QString, ids);
        const auto strategy = Strategy::fromJson(parsed(
            QStringLiteral(R"({"goalIds":%1,"subjectIds":%1,"playbookIds":%1})").arg(value)));
        QCOMPARE(strategy.goalIds().join(u','), ids);
        QCOMPARE(strategy.subjectIds().join(u','), ids);
        QCOMPARE(strategy.playbookIds().join(u','), ids);
    }

    void wholeMinutes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("minutes");
        QTest::newRow("whole number") << "120"
                                      << "120";
        QTest::newRow("fraction is truncated") << "90.7"
                                               << "90";
        QTest::newRow("negative fraction is truncated toward zero") << "-2.5"
                                                                    << "-2";
        QTest::newRow("whole number in text") << R"("45")"
                                              << "45";
        QTest::newRow("text that is not a number") << R"("soon")"
                                                   << "-";
        QTest::newRow("fraction in text") << R"("45.5")"
                                          << "-";
        QTest::newRow("flag") << "true"
                              << "-";
        QTest::newRow("fraction beyond 64 bits is not cast") << "1e300"
                                                             << "-";
        QTest::newRow("whole number beyond 64 bits") << "18446744073709551615"
                                                     << "-";
    }

    void wholeMinutes()
    {
        QFETCH(QString, value);
        QFETCH(QString, minutes);
        const auto strategy = Strategy::fromJson(parsed(
            QStringLiteral(R"({"expectedTimeToFirstSignalMin":%1,"expectedTimeToOutcomeMin":%1})")
                .arg(value)));
        QCOMPARE(optionalNumber(strategy.expectedTimeToFirstSignalMin()), minutes);
        QCOMPARE(optionalNumber(strategy.expectedTimeToOutcomeMin()), minutes);
    }

    void times_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("time");
        QTest::newRow("UTC date-time") << R"("2024-05-01T10:20:30Z")"
                                       << "2024-05-01T10:20:30.000Z";
        QTest::newRow("date without zone is local") << R"("2024-05-01")"
                                                    << "2024-05-01T00:00:00.000";
        QTest::newRow("empty text") << R"("")"
                                    << "-";
        QTest::newRow("unparsable text") << R"("last Tuesday")"
                                         << "-";
        QTest::newRow("number") << "1714558830"
                                << "-";
    }

    void times()
    {
        QFETCH(QString, value);
        QFETCH(QString, time);
        const auto strategy = Strategy::fromJson(
            parsed(QStringLiteral(R"({"proposedAt":%1,"activatedAt":%1,"lastReviewedAt":%1})")
                       .arg(value)));
        QCOMPARE(optionalTime(strategy.proposedAt()), time);
        QCOMPARE(optionalTime(strategy.activatedAt()), time);
        QCOMPARE(optionalTime(strategy.lastReviewedAt()), time);
    }

    void hydrated_data()
    {
        QTest::addColumn<QString>("hydrated");
        QTest::addColumn<QString>("goals");
        QTest::addColumn<QString>("subjects");
        QTest::addColumn<QString>("playbooks");
        QTest::newRow("absent") << "null"
                                << "-"
                                << "-"
                                << "-";
        QTest::newRow("only goals, one element not an object")
            << R"({"goals":[{"id":"g1","name":"One"},{"id":"g2"},"g3"]})"
            << "[g1=One,g2=]"
            << "-"
            << "-";
        QTest::newRow("empty list stays a list") << R"({"subjects":[]})"
                                                 << "-"
                                                 << "[]"
                                                 << "-";
        QTest::newRow("entry that is not a list") << R"({"playbooks":{"id":"p1"}})"
                                                  << "-"
                                                  << "-"
                                                  << "-";
        QTest::newRow("hydrated that is not an object") << R"([{"goals":[]}])"
                                                        << "-"
                                                        << "-"
                                                        << "-";
    }

    void hydrated()
    {
        QFETCH(QString, hydrated);
        QFETCH(QString, goals);
        QFETCH(QString, subjects);
        QFETCH(QString, playbooks);
        const auto strategy = Strategy::fromJson(parsed(R"({"hydrated":)" + hydrated + u'}'));
        QCOMPARE(references(strategy.hydratedGoals()), goals);
        QCOMPARE(references(strategy.hydratedSubjects()), subjects);
        QCOMPARE(references(strategy.hydratedPlaybooks()), playbooks);
    }

    void proposalRecords_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("warning");
        QTest::newRow("texts") << R"({"name":"Reservoir","kind":"PLACE","reason":"Named twice",)"
                                  R"("strategyId":"str_1"})"
                               << "Reservoir|PLACE|Named twice"
                               << "str_1|Named twice";
        QTest::newRow("values of other types become text")
            << R"({"name":7,"kind":[1],"reason":false,"strategyId":3})"
            << "7|[1]|false"
            << "3|false";
        QTest::newRow("no keys") << "{}"
                                 << "||"
                                 << "|";
    }

    void proposalRecords()
    {
        QFETCH(QString, input);
        QFETCH(QString, subject);
        QFETCH(QString, warning);
        const Json json = parsed(input);
        const auto proposed = ProposedSubject::fromJson(json);
        QCOMPARE(QStringList({proposed.name(), proposed.kind(), proposed.reason()}).join(u'|'),
                 subject);
        const auto competition = CompetitionWarning::fromJson(json);
        QCOMPARE(competition.strategyId() + u'|' + competition.reason(), warning);
    }
};

KELD_TEST(TestStrategies);
#include "tst_strategies.moc"

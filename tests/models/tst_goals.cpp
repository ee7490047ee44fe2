#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/goal.h"
#include "models/goal_enums.h"
#include "models/goal_library_entry.h"
#include "models/goal_proposal.h"
#include "models/goal_spec.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "support/test_clock.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>
#include <utility>

using Json = nlohmann::ordered_json;

namespace {

constexpr char kGoalsZoneRule[] = "CET-1CEST,M3.5.0,M10.5.0/3";
// TestClock's default start, 2024-01-01T00:00:00Z, as a local time in kGoalsZoneRule.
constexpr char kGoalsNowLocal[] = "2024-01-01T01:00:00.000";

using JsonTest::parsed;

// A fixture name ("goals/goal_full.json") or inline JSON text.
Json goalsInput(const QString& source)
{
    return source.endsWith(QLatin1String(".json"))
               ? Fixtures::json(QStringLiteral("models/") + source)
               : parsed(source);
}

template <class T> QString goalsDumpOf(const T& record)
{
    return QString::fromStdString(record.toJson().dump());
}

// The written form of a goal whose fields hold their defaults, with the keys between "metricName"
// and "horizonKind" and those between "horizonKind" and "authoredAt" given, and the reading time
// as both times.
QString defaultGoalWith(const QString& beforeHorizon, const QString& afterHorizon = {})
{
    return QStringLiteral(R"({"id":"","userId":"","anchorSubjectId":"","touches":[],)"
                          R"("name":"","metricName":"",)") +
           beforeHorizon + QStringLiteral(R"("horizonKind":"ongoing",)") + afterHorizon +
           QStringLiteral(R"("authoredAt":"%1","updatedAt":"%1"})").arg(kGoalsNowLocal);
}

// A null wire text stands for absent.
QString enumTextOf(const QString& enumeration, const QString& wireOrNull)
{
    const std::optional<QString> wire =
        wireOrNull.isNull() ? std::nullopt : std::optional<QString>(wireOrNull);
    if (enumeration == u"status") {
        return enumText(goalStatusFromWire(wire));
    }
    if (enumeration == u"horizon") {
        return enumText(goalHorizonKindFromWire(wire));
    }
    if (enumeration == u"target") {
        return enumText(goalTargetKindFromWire(wire));
    }
    return enumText(goalMetricDirectionFromWire(wire));
}

// Every field of a proposal on one line, for whole-value comparisons.
QString describe(const GoalProposal& proposal)
{
    QStringList questions;
    for (const auto& ambiguity : proposal.ambiguities()) {
        questions << ambiguity.question();
    }
    QStringList subjects;
    for (const auto& subject : proposal.subjectsToCreate()) {
        subjects << subject.kind + u'/' + subject.name;
    }
    QStringList adapters;
    for (const auto& adapter : proposal.sourceAdaptersToDiscover()) {
        adapters << adapter.intent + u'/' + adapter.streamId.value_or(QStringLiteral("-"));
    }
    return QStringList{goalsDumpOf(proposal.proposal()),
                       questions.join(u';'),
                       subjects.join(u';'),
                       adapters.join(u';'),
                       proposal.reasoning().value_or(QStringLiteral("-")),
                       proposal.treeId().value_or(QStringLiteral("-")),
                       proposal.hasPrerequisites() ? QStringLiteral("prerequisites")
                                                   : QStringLiteral("ready")}
        .join(u'|');
}

void addFailureColumns()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<JsonReadError::Kind>("kind");
    QTest::addColumn<QString>("key");
}

template <class T> void verifyReadingFails()
{
    QFETCH(QString, source);
    QFETCH(JsonReadError::Kind, kind);
    QFETCH(QString, key);
    try {
        (void)T::fromJson(goalsInput(source));
        QFAIL("read without error");
    } catch (const JsonReadError& e) {
        QCOMPARE(e.kind(), kind);
        QCOMPARE(e.key(), key);
    }
}

constexpr char kEmptySpec[] =
    R"({"name":"","anchorSubjectId":"","touches":[],"metricName":"",)"
    R"("metricDirection":"higher_is_better","targetKind":"numeric","horizonKind":"ongoing",)"
    R"("derivation":{}})";

} // namespace

class TestGoals final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        m_savedZone = qgetenv("TZ");
        qputenv("TZ", kGoalsZoneRule);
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

    void readsGoal_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("written");
        const QString metric = QStringLiteral(R"("metricDirection":"higher_is_better",)"
                                              R"("targetKind":"numeric",)");
        const auto statusIs = [](const char* status) {
            return QStringLiteral(R"("status":"%1",)").arg(QLatin1String(status));
        };

        QTest::newRow("every field, written in the documented order")
            << "goals/goal_full.json"
            << R"({"id":"g1","userId":"u1","anchorSubjectId":"17",)"
               R"("anchorSubjectName":"Main account","touches":["s2","3","s4"],)"
               R"("parentGoalId":"g0","name":"Grow the audience",)"
               R"("metricName":"Instagram followers","metricUnit":"followers",)"
               R"("metricDirection":"higher_is_better","targetKind":"numeric",)"
               R"("targetValue":5000.0,"targetDescription":"Reach a wider audience",)"
               R"("horizonKind":"window","horizonStart":"2025-01-01T00:00:00.000Z",)"
               R"("horizonEnd":"2025-03-31T23:59:59.000Z",)"
               R"("derivationRaw":"Doubling the growth of last quarter.","status":"on_pace",)"
               R"("currentValue":3200.0,"projectedAttainment":0.875,)"
               R"("lastAttainmentAt":"2025-02-01T12:00:00.000Z",)"
               R"("lastTransitionAt":"2025-02-01T00:00:00.000",)"
               R"("authoredAt":"2025-01-01T09:00:00.000","updatedAt":"2025-02-01T08:00:00.000Z",)"
               R"("deletedAt":"2025-04-02T08:00:00.123456Z"})";
        QTest::newRow("no keys: defaults and the reading time")
            << "{}" << defaultGoalWith(metric, statusIs("pending"));
        QTest::newRow("nulls read as absent")
            << R"({"metricUnit":null,"targetValue":null,"status":null,"touches":null})"
            << defaultGoalWith(metric, statusIs("pending"));
        QTest::newRow("mixed-case hyphenated status written in snake case")
            << R"({"status":"Off-Pace"})" << defaultGoalWith(metric, statusIs("off_pace"));
        QTest::newRow("unknown status paused reads as pending")
            << R"({"status":"paused"})" << defaultGoalWith(metric, statusIs("pending"));
        QTest::newRow("empty authoredAt gets the reading time")
            << R"({"authoredAt":"","updatedAt":12})"
            << defaultGoalWith(metric, statusIs("pending"));
        QTest::newRow("unparsable optional times read as absent")
            << R"({"horizonStart":"soon","horizonEnd":20250101,"deletedAt":"2025-13-01"})"
            << defaultGoalWith(metric, statusIs("pending"));
        QTest::newRow("empty metric unit is still written")
            << R"({"metricUnit":""})"
            << defaultGoalWith(QStringLiteral(R"("metricUnit":"",)") + metric, statusIs("pending"));
        QTest::newRow("fractional and whole values kept as numbers")
            << R"({"targetValue":12.5,"currentValue":-3,"projectedAttainment":0})"
            << defaultGoalWith(metric + QStringLiteral(R"("targetValue":12.5,)"),
                               statusIs("pending") +
                                   QStringLiteral(R"("currentValue":-3.0,)"
                                                  R"("projectedAttainment":0.0,)"));
        QTest::newRow("unknown enumeration texts take the defaults")
            << R"({"metricDirection":"sideways","targetKind":"vague","horizonKind":"forever"})"
            << defaultGoalWith(metric, statusIs("pending"));
    }

    void readsGoal()
    {
        QFETCH(QString, source);
        QFETCH(QString, written);
        const Goal goal = Goal::fromJson(goalsInput(source));
        QCOMPARE(goalsDumpOf(goal), written);
        QCOMPARE(goalsDumpOf(Goal::fromJson(goal.toJson())), written);
    }

    void goalReadingFails_data()
    {
        addFailureColumns();
        using K = JsonReadError::Kind;
        QTest::newRow("not an object") << "[]" << K::Type << "";
        QTest::newRow("name as number") << R"({"name":7})" << K::Type << "name";
        QTest::newRow("metric name as list") << R"({"metricName":[]})" << K::Type << "metricName";
        QTest::newRow("target value as text")
            << R"({"targetValue":"5000"})" << K::Type << "targetValue";
        QTest::newRow("current value as flag")
            << R"({"currentValue":true})" << K::Type << "currentValue";
        QTest::newRow("metric unit as number") << R"({"metricUnit":1})" << K::Type << "metricUnit";
        QTest::newRow("parent goal as object")
            << R"({"parentGoalId":{}})" << K::Type << "parentGoalId";
        QTest::newRow("status as number") << R"({"status":2})" << K::Type << "status";
        QTest::newRow("horizon kind as flag")
            << R"({"horizonKind":false})" << K::Type << "horizonKind";
        QTest::newRow("touches as single text") << R"({"touches":"s1"})" << K::Type << "touches";
        QTest::newRow("anchor name as number")
            << R"({"anchorSubjectName":5})" << K::Type << "anchorSubjectName";
    }

    void goalReadingFails() { verifyReadingFails<Goal>(); }

    void enumerationsFromWire_data()
    {
        QTest::addColumn<QString>("enumeration");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, const char* enumeration, const QString& wire,
                            const char* text) {
            QTest::newRow(name) << QString::fromLatin1(enumeration) << wire
                                << QString::fromLatin1(text);
        };
        row("status absent", "status", QString(), "GoalStatus.pending");
        row("status upper case", "status", QStringLiteral("ACHIEVED"), "GoalStatus.achieved");
        row("status on_pace", "status", QStringLiteral("on_pace"), "GoalStatus.onPace");
        row("status on-pace", "status", QStringLiteral("On-Pace"), "GoalStatus.onPace");
        row("status off space is unknown", "status", QStringLiteral("off pace"),
            "GoalStatus.pending");
        row("status active", "status", QStringLiteral("active"), "GoalStatus.active");
        row("status abandoned", "status", QStringLiteral("Abandoned"), "GoalStatus.abandoned");
        row("horizon capitals with hyphens", "horizon", QStringLiteral("LIFESPAN-OF-ANCHOR"),
            "GoalHorizonKind.lifespanOfAnchor");
        row("horizon absent", "horizon", QString(), "GoalHorizonKind.ongoing");
        row("horizon window", "horizon", QStringLiteral("Window"), "GoalHorizonKind.window");
        row("horizon mixed separators is unknown", "horizon", QStringLiteral("lifespan-of_anchor"),
            "GoalHorizonKind.ongoing");
        row("target qualitative any case", "target", QStringLiteral("Qualitative"),
            "GoalTargetKind.qualitative");
        row("target anything else numeric", "target", QStringLiteral("percent"),
            "GoalTargetKind.numeric");
        row("direction lower with hyphens", "direction", QStringLiteral("LOWER-IS-BETTER"),
            "GoalMetricDirection.lowerIsBetter");
        row("direction unknown", "direction", QStringLiteral("down"),
            "GoalMetricDirection.higherIsBetter");
    }

    void enumerationsFromWire()
    {
        QFETCH(QString, enumeration);
        QFETCH(QString, wire);
        QFETCH(QString, text);
        QCOMPARE(enumTextOf(enumeration, wire), text);
    }

    void horizonLabel_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("label");
        QTest::newRow("lifespan of anchor")
            << R"({"horizonKind":"lifespan_of_anchor","horizonStart":"2025-01-01"})"
            << "Lifespan of anchor";
        QTest::newRow("missing kind is ongoing") << "{}"
                                                 << "Ongoing";
        QTest::newRow("window without end")
            << R"({"horizonKind":"window","horizonStart":"2025-01-01"})"
            << "Window";
        QTest::newRow("window without start")
            << R"({"horizonKind":"window","horizonEnd":"2025-01-01"})"
            << "Window";
        QTest::newRow("window with both dates")
            << R"({"horizonKind":"window","horizonStart":"2025-01-01T00:00:00Z",)"
               R"("horizonEnd":"2025-03-31T23:59:59Z"})"
            << QStringLiteral("1 Jan 2025 \u2192 31 Mar 2025");
        QTest::newRow("utc date is not moved into the local zone")
            << R"({"horizonKind":"window","horizonStart":"2025-03-05T23:30:00Z",)"
               R"("horizonEnd":"2025-12-31T23:30:00+00:00"})"
            << QStringLiteral("5 Mar 2025 \u2192 31 Dec 2025");
        QTest::newRow("local date stays local")
            << R"({"horizonKind":"window","horizonStart":"2025-03-05T00:30:00",)"
               R"("horizonEnd":"2025-11-09"})"
            << QStringLiteral("5 Mar 2025 \u2192 9 Nov 2025");
    }

    void horizonLabel()
    {
        QFETCH(QString, source);
        QFETCH(QString, label);
        QCOMPARE(Goal::fromJson(goalsInput(source)).horizonLabel(), label);
    }

    void targetLabel_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("label");
        QTest::newRow("whole value with padded unit")
            << R"({"targetValue":5000,"metricUnit":"  followers "})"
            << "target 5000 followers";
        QTest::newRow("fractional value without unit") << R"({"targetValue":12.5})"
                                                       << "target 12.50";
        QTest::newRow("fractional value with empty unit")
            << R"({"targetValue":12.5,"metricUnit":"   "})"
            << "target 12.50";
        QTest::newRow("value rounded to two decimals") << R"({"targetValue":0.333})"
                                                       << "target 0.33";
        QTest::newRow("whole value sent as fraction") << R"({"targetValue":5000.0})"
                                                      << "target 5000";
        QTest::newRow("numeric without value")
            << R"({"metricUnit":"followers"})" << QStringLiteral("\u2014");
        QTest::newRow("qualitative with outcome")
            << R"({"targetKind":"qualitative","targetValue":3,)"
               R"("targetDescription":" Fully booked weekends "})"
            << "target outcome: Fully booked weekends";
        QTest::newRow("qualitative with blank outcome")
            << R"({"targetKind":"qualitative","targetDescription":"   "})"
            << QStringLiteral("target outcome: \u2014");
        QTest::newRow("qualitative without outcome")
            << R"({"targetKind":"qualitative"})" << QStringLiteral("target outcome: \u2014");
    }

    void targetLabel()
    {
        QFETCH(QString, source);
        QFETCH(QString, label);
        QCOMPARE(Goal::fromJson(goalsInput(source)).targetLabel(), label);
    }

    void readsSpec_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("written");
        QTest::newRow("no keys give the empty spec") << "{}" << kEmptySpec;
        QTest::newRow("every field, written in the documented order")
            << "goals/goal_spec_full.json"
            << R"({"name":"Fill the weekends","anchorSubjectId":"s1","touches":[],)"
               R"("parentGoalId":"g0","metricName":"7","metricUnit":"bookings",)"
               R"("metricDirection":"lower_is_better","targetKind":"qualitative",)"
               R"("targetValue":12.5,"targetDescription":"Fully booked weekends",)"
               R"("horizonKind":"lifespan_of_anchor","horizonStart":"2025-06-01T00:00:00.000",)"
               R"("derivationRaw":"From the booking history.",)"
               R"("derivation":{"zeta":1,"alpha":[true,null],"nested":{"b":2,"a":1}},)"
               R"("updatesGoalId":"g1"})";
        QTest::newRow("empty unit and outcome are left out")
            << R"({"metricUnit":"","targetDescription":""})" << kEmptySpec;
        QTest::newRow("derivation that is not an object reads as absent")
            << R"({"derivation":["step"]})" << kEmptySpec;
        QTest::newRow("any value as text")
            << R"({"name":true,"anchorSubjectId":12,"touches":[1,"a",null]})"
            << QString::fromLatin1(kEmptySpec)
                   .replace(QStringLiteral(R"("name":"","anchorSubjectId":"","touches":[])"),
                            QStringLiteral(R"("name":"true","anchorSubjectId":"12",)"
                                           R"("touches":["1","a","null"])"));
    }

    void readsSpec()
    {
        QFETCH(QString, source);
        QFETCH(QString, written);
        const GoalSpec spec = GoalSpec::fromJson(goalsInput(source));
        QCOMPARE(goalsDumpOf(spec), written);
        QCOMPARE(goalsDumpOf(GoalSpec::fromJson(spec.toJson())), written);
    }

    void emptySpec() { QCOMPARE(goalsDumpOf(GoalSpec()), QString::fromLatin1(kEmptySpec)); }

    void hostileNestingNeverCrashes()
    {
        const QString deep = QString(100000, u'[') + QString(100000, u']');
        const GoalSpec spec = GoalSpec::fromJson(
            parsed(QStringLiteral(R"({"derivation":{"steps":)") + deep + QStringLiteral("}}")));
        QVERIFY(!spec.derivation());
        QCOMPARE(goalsDumpOf(spec), QString::fromLatin1(kEmptySpec));
        try {
            (void)GoalSpec::fromJson(
                parsed(QStringLiteral(R"({"touches":["s1",)") + deep + QStringLiteral("]}")));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), JsonReadError::Kind::Format);
            QCOMPARE(e.key(), QStringLiteral("touches[1]"));
        }
    }

    void specReadingFails_data()
    {
        addFailureColumns();
        using K = JsonReadError::Kind;
        QTest::newRow("not an object") << R"("spec")" << K::Type << "";
        QTest::newRow("target value as text")
            << R"({"targetValue":"12"})" << K::Type << "targetValue";
        QTest::newRow("unit as number") << R"({"metricUnit":3})" << K::Type << "metricUnit";
        QTest::newRow("updated goal as number")
            << R"({"updatesGoalId":9})" << K::Type << "updatesGoalId";
        QTest::newRow("target kind as number") << R"({"targetKind":1})" << K::Type << "targetKind";
        QTest::newRow("touches as object") << R"({"touches":{}})" << K::Type << "touches";
    }

    void specReadingFails() { verifyReadingFails<GoalSpec>(); }

    void specCopyWith_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("changeAll");
        QTest::newRow("nothing given keeps every field")
            << QStringLiteral(R"({"name":"Fill the weekends","anchorSubjectId":"s1",)"
                              R"("touches":["s2"],"parentGoalId":"g0","metricName":"Bookings",)"
                              R"("metricUnit":"bookings","metricDirection":"higher_is_better",)"
                              R"("targetKind":"numeric","targetValue":40.0,)"
                              R"("horizonKind":"window","horizonStart":"2025-06-01T00:00:00.000",)"
                              R"("derivationRaw":"why","derivation":{"k":1},)"
                              R"("updatesGoalId":"g1"})")
            << false;
        QTest::newRow("every argument given, the rest copied")
            << QStringLiteral(R"({"name":"Renamed","anchorSubjectId":"s1","touches":["s2"],)"
                              R"("parentGoalId":"g0","metricName":"Nights","metricUnit":"nights",)"
                              R"("metricDirection":"lower_is_better","targetKind":"qualitative",)"
                              R"("targetValue":7.5,"targetDescription":"Sold out",)"
                              R"("horizonKind":"ongoing","horizonStart":"2025-06-01T00:00:00.000",)"
                              R"("derivationRaw":"why","derivation":{"k":1},)"
                              R"("updatesGoalId":"g1"})")
            << true;
    }

    void specCopyWith()
    {
        QFETCH(QString, written);
        QFETCH(bool, changeAll);
        const GoalSpec spec = GoalSpec::fromJson(parsed(
            QStringLiteral(R"({"name":"Fill the weekends","anchorSubjectId":"s1","touches":["s2"],)"
                           R"("parentGoalId":"g0","metricName":"Bookings","metricUnit":"bookings",)"
                           R"("targetValue":40,"horizonKind":"window","horizonStart":"2025-06-01",)"
                           R"("derivationRaw":"why","derivation":{"k":1},"updatesGoalId":"g1"})")));
        GoalSpec::Changes changes;
        if (changeAll) {
            changes = {.name = QStringLiteral("Renamed"),
                       .metricName = QStringLiteral("Nights"),
                       .metricUnit = QStringLiteral("nights"),
                       .metricDirection = GoalMetricDirection::lowerIsBetter,
                       .targetKind = GoalTargetKind::qualitative,
                       .targetValue = 7.5,
                       .targetDescription = QStringLiteral("Sold out"),
                       .horizonKind = GoalHorizonKind::ongoing};
        }
        const GoalSpec copy = spec.copyWith(changes);
        QCOMPARE(goalsDumpOf(copy), written);
        QCOMPARE(copy.derivation().get(), spec.derivation().get());
    }

    void readsProposal_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("description");
        const QString empty = QString::fromLatin1(kEmptySpec);
        QTest::newRow("fixture: non-object elements skipped, prerequisites read")
            << "goals/goal_proposal.json"
            << QString::fromLatin1(kEmptySpec)
                       .replace(
                           QStringLiteral(R"("name":"","anchorSubjectId":"")"),
                           QStringLiteral(R"("name":"Grow the audience","anchorSubjectId":"s1")"))
                       .replace(QStringLiteral(R"("targetKind":"numeric",)"),
                                QStringLiteral(R"("targetKind":"numeric","targetValue":5000.0,)")) +
                   QStringLiteral("|Which account?;3|account/Main account;/Second shop|"
                                  "Follower counts/st1;42/-|"
                                  "The account grew steadily last quarter.|t9|prerequisites");
        QTest::newRow("no keys") << "{}" << empty + QStringLiteral("||||-|-|ready");
        QTest::newRow("proposal that is a list gives the empty spec")
            << R"({"proposal":[{"name":"x"}]})" << empty + QStringLiteral("||||-|-|ready");
        QTest::newRow("empty prerequisite lists")
            << R"({"prerequisites":{"subjects_to_create":[],"source_adapters_to_discover":[]}})"
            << empty + QStringLiteral("||||-|-|ready");
        QTest::newRow("only non-objects among subjects")
            << R"({"prerequisites":{"subjects_to_create":["a",1]}})"
            << empty + QStringLiteral("||||-|-|ready");
        QTest::newRow("one source adapter is a prerequisite")
            << R"({"prerequisites":{"source_adapters_to_discover":[{}]}})"
            << empty + QStringLiteral("|||/-|-|-|prerequisites");
    }

    void readsProposal()
    {
        QFETCH(QString, source);
        QFETCH(QString, description);
        QCOMPARE(describe(GoalProposal::fromJson(goalsInput(source))), description);
    }

    void proposalReadingFails_data()
    {
        addFailureColumns();
        using K = JsonReadError::Kind;
        QTest::newRow("ambiguities as object")
            << R"({"ambiguities":{"question":"q"}})" << K::Type << "ambiguities";
        QTest::newRow("suggestion as number")
            << R"({"ambiguities":[{"question":"q"},1,{"suggestion":3}]})" << K::Type
            << "ambiguities[2].suggestion";
        QTest::newRow("prerequisites as text")
            << R"({"prerequisites":"none"})" << K::Type << "prerequisites";
        QTest::newRow("subjects as object") << R"({"prerequisites":{"subjects_to_create":{}}})"
                                            << K::Type << "prerequisites.subjects_to_create";
        QTest::newRow("stream id as number")
            << R"({"prerequisites":{"source_adapters_to_discover":[{},{"stream_id":4}]}})"
            << K::Type << "prerequisites.source_adapters_to_discover[1].stream_id";
        QTest::newRow("spec inside with a wrong type")
            << R"({"proposal":{"parentGoalId":5}})" << K::Type << "proposal.parentGoalId";
        QTest::newRow("reasoning as list") << R"({"reasoning":[]})" << K::Type << "reasoning";
        QTest::newRow("tree id as number") << R"({"tree_id":1})" << K::Type << "tree_id";
    }

    void proposalReadingFails() { verifyReadingFails<GoalProposal>(); }

    void proposalFromSpecAlone()
    {
        const GoalSpec spec = GoalSpec::fromJson(parsed(QStringLiteral(R"({"name":"Grow"})")));
        QCOMPARE(describe(GoalProposal(spec)), goalsDumpOf(spec) + QStringLiteral("||||-|-|ready"));
    }

    void readsLibraryEntry()
    {
        const auto entry = GoalLibraryEntry::fromJson(
            Fixtures::json(QStringLiteral("models/goals/goal_library_entry.json")));
        const QStringList fields{entry.tag(),      entry.title(),       entry.summary(),
                                 entry.category(), entry.metricLabel(), entry.targetHint(),
                                 entry.intent()};
        QCOMPARE(fields, (QStringList{QStringLiteral("followers-growth"),
                                      QStringLiteral("Grow your followers"),
                                      QStringLiteral("A steady climb in followers over a quarter."),
                                      QStringLiteral("Audience"), QStringLiteral("Followers"),
                                      QStringLiteral("5000"),
                                      QStringLiteral("I want to grow my Instagram followers to "
                                                     "5000 by the end of the quarter.")}));
        QCOMPARE(GoalLibraryEntry::fromJson(Json::object()).intent(), QString());
    }

private:
    std::unique_ptr<TestClock> m_clock;
    QByteArray m_savedZone;
    bool m_hadZone = false;
};

KELD_TEST(TestGoals);
#include "tst_goals.moc"

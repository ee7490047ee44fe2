#include "support/json_cell.h"
#include "support/test_registry.h"

#include "models/onboarding_config.h"
#include "models/onboarding_status.h"
#include "models/onboarding_summary.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using StepListJson = nlohmann::ordered_json;

StepListJson stepListParse(const char* text)
{
    return StepListJson::parse(text);
}

QStringList stepListStates(const OnboardingStatus& status)
{
    QStringList out;
    for (const auto& [id, step] : status.stepStatuses) {
        out.append(id + QLatin1Char('=') + OnboardingEnums::toJson(step.status));
    }
    return out;
}

} // namespace

class TestStepListOnboardingRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void configReadsDefaultsAndSortsStably()
    {
        const OnboardingConfig config = OnboardingConfig::fromJson(stepListParse(R"({
            "steps": [
                {"id": "b", "order": 2, "title": "B", "type": "automated", "canSkip": true},
                {"id": "a"},
                {"id": "c", "order": 2, "dependsOn": ["a"], "requiresUserInput": true,
                 "substeps": [{"id": "s1", "parentStepId": "c", "order": 1, "title": "S"}]}
            ]})"));
        QCOMPARE(config.version, QStringLiteral("1.0.0"));
        QStringList order;
        for (const OnboardingStep& step : config.sortedSteps()) {
            order.append(step.id);
        }
        // A step without "order" sorts as 0; equal orders keep their reply order.
        QCOMPARE(order, (QStringList{"a", "b", "c"}));
        const OnboardingStep b = *config.getStepById(QStringLiteral("b"));
        QCOMPARE(b.type, OnboardingStepType::automated);
        QVERIFY(b.canSkip);
        QVERIFY(!b.requiresUserInput);
        const OnboardingStep c = *config.getStepById(QStringLiteral("c"));
        QCOMPARE(c.dependsOn, QStringList{QStringLiteral("a")});
        QCOMPARE(c.substeps.size(), 1);
        QCOMPARE(c.substeps.first().parentStepId, QStringLiteral("c"));
        QVERIFY(!config.getStepById(QStringLiteral("missing")));
        QVERIFY(OnboardingConfig::fromJson(StepListJson::object()).steps.isEmpty());
        // Written back and read again, nothing changes.
        QCOMPARE(OnboardingConfig::fromJson(config.toJson()), config);
    }

    void wrongTypesFailTheWholeRead_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<JsonCell>("json");
        QTest::newRow("order written 2.0")
            << "config" << JsonCell{stepListParse(R"({"steps": [{"id": "a", "order": 2.0}]})")};
        QTest::newRow("order as text")
            << "config" << JsonCell{stepListParse(R"({"steps": [{"id": "a", "order": "2"}]})")};
        QTest::newRow("step not an object")
            << "config" << JsonCell{stepListParse(R"({"steps": ["a"]})")};
        QTest::newRow("dependsOn element a number")
            << "config" << JsonCell{stepListParse(R"({"steps": [{"dependsOn": [1]}]})")};
        QTest::newRow("canSkip as text")
            << "config" << JsonCell{stepListParse(R"({"steps": [{"canSkip": "true"}]})")};
        QTest::newRow("version a number")
            << "config" << JsonCell{stepListParse(R"({"version": 1})")};
        QTest::newRow("status data a list")
            << "status" << JsonCell{stepListParse(R"({"data": []})")};
        QTest::newRow("step message a number")
            << "status"
            << JsonCell{stepListParse(
                   R"({"stepStatuses": {"a": {"status": "PENDING", "message": 3}}})")};
        QTest::newRow("step time a number")
            << "status"
            << JsonCell{stepListParse(R"({"stepStatuses": {"a": {"startedAt": 1700000000}}})")};
        QTest::newRow("legacy key a number")
            << "status" << JsonCell{stepListParse(R"({"researchStatus": 1})")};
        QTest::newRow("overall a boolean")
            << "status" << JsonCell{stepListParse(R"({"overallStatus": true})")};
        QTest::newRow("duration 1.5")
            << "summary" << JsonCell{stepListParse(R"({"totalDurationMs": 1.5})")};
        QTest::newRow("count written 3.0")
            << "summary" << JsonCell{stepListParse(R"({"totalCount": 3.0})")};
        QTest::newRow("supporter card a list")
            << "summary" << JsonCell{stepListParse(R"({"supporterCard": []})")};
        QTest::newRow("step summary duration as text")
            << "summary" << JsonCell{stepListParse(R"({"steps": [{"durationMs": "5"}]})")};
    }

    void wrongTypesFailTheWholeRead()
    {
        QFETCH(QString, record);
        QFETCH_JSON(json);
        if (record == QLatin1String("config")) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)OnboardingConfig::fromJson(json));
        } else if (record == QLatin1String("status")) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)OnboardingStatus::fromJson(json));
        } else {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)OnboardingSummary::fromJson(json));
        }
    }

    void enumerationsReadCaseInsensitivelyWithAFallback_data()
    {
        QTest::addColumn<QString>("overall");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("overallValue");
        QTest::addColumn<int>("stepValue");
        QTest::addColumn<int>("typeValue");
        QTest::newRow("lower case")
            << "in_progress"
            << "skipped"
            << "automated" << int(OnboardingState::inProgress) << int(OnboardingStepState::skipped)
            << int(OnboardingStepType::automated);
        QTest::newRow("unknown words")
            << "done"
            << "RUNNING"
            << "robot" << int(OnboardingState::notStarted) << int(OnboardingStepState::pending)
            << int(OnboardingStepType::manual);
        QTest::newRow("upper case")
            << "FAILED"
            << "FAILED"
            << "MANUAL" << int(OnboardingState::failed) << int(OnboardingStepState::failed)
            << int(OnboardingStepType::manual);
    }

    void enumerationsReadCaseInsensitivelyWithAFallback()
    {
        QFETCH(QString, overall);
        QFETCH(QString, step);
        QFETCH(QString, type);
        QFETCH(int, overallValue);
        QFETCH(int, stepValue);
        QFETCH(int, typeValue);
        QCOMPARE(int(OnboardingEnums::stateFromJson(overall)), overallValue);
        QCOMPARE(int(OnboardingEnums::stepStateFromJson(step)), stepValue);
        QCOMPARE(int(OnboardingEnums::stepTypeFromJson(type)), typeValue);
        QCOMPARE(int(OnboardingEnums::stateFromJson(std::nullopt)),
                 int(OnboardingState::notStarted));
        QCOMPARE(OnboardingEnums::diagnosticName(OnboardingState::inProgress),
                 QStringLiteral("OnboardingState.inProgress"));
    }

    void statusMapWinsOverTheOlderKeys()
    {
        const OnboardingStatus status = OnboardingStatus::fromJson(stepListParse(R"({"data": {
            "overallStatus": "in_progress",
            "stepStatuses": {"research": "COMPLETED", "goals": null, "voice": 4,
                             "intro": {"status": "in_progress", "message": "Working",
                                       "startedAt": "2026-03-01T10:00:00Z",
                                       "completedAt": "not a date"}},
            "researchStatus": "FAILED",
            "twitterStatus": null,
            "narrativeStatus": "skipped"
        }})"));
        QCOMPARE(status.overallStatus, OnboardingState::inProgress);
        // The map wins, null and other values leave an entry out, the older keys append.
        QCOMPARE(stepListStates(status), (QStringList{"research=COMPLETED", "intro=IN_PROGRESS",
                                                      "twitter=PENDING", "narrative=SKIPPED"}));
        const StepStatus intro = status.getStepStatus(QStringLiteral("intro"));
        QCOMPARE(intro.message, std::optional<QString>(QStringLiteral("Working")));
        QVERIFY(intro.startedAt.has_value());
        QVERIFY(!intro.completedAt.has_value());
        QVERIFY(status.hasInProgressStep());
        // Completed and skipped count, also for ids the configuration may not list.
        QCOMPARE(status.completedCount(), 2);
        const StepStatus missing = status.getStepStatus(QStringLiteral("goals"));
        QCOMPARE(missing.status, OnboardingStepState::pending);
        QVERIFY(missing.substeps.isEmpty());
    }

    void olderSubstepMapsGiveTheirStepSubsteps()
    {
        const OnboardingStatus status = OnboardingStatus::fromJson(stepListParse(R"({
            "stepStatuses": {"research": {"status": "FAILED", "error": "Timed out"}},
            "research": {
                "market_scan": {"status": "in_progress", "title": "Scanning"},
                "peers": {"title": "Peers"},
                "notes": "text"
            },
            "discovery": {"feeds": {"status": "COMPLETED"}},
            "twitter": "not a map"
        })"));
        QCOMPARE(stepListStates(status), (QStringList{"research=FAILED", "discovery=PENDING"}));
        const StepStatus research = status.getStepStatus(QStringLiteral("research"));
        // The step keeps its own state and error.
        QCOMPARE(research.error, std::optional<QString>(QStringLiteral("Timed out")));
        QCOMPARE(research.substeps.size(), 1);
        QCOMPARE(research.substeps.first().id, QStringLiteral("market_scan"));
        QCOMPARE(research.substeps.first().status, OnboardingStepState::inProgress);
        QCOMPARE(research.substeps.first().title,
                 std::optional<QString>(QStringLiteral("Scanning")));
        QCOMPARE(status.getStepStatus(QStringLiteral("discovery")).substeps.first().status,
                 OnboardingStepState::completed);
    }

    void statusWrittenReadsBackTheSame()
    {
        OnboardingStatus status;
        status.userId = QStringLiteral("u1");
        status.overallStatus = OnboardingState::inProgress;
        StepStatus step;
        step.status = OnboardingStepState::inProgress;
        step.message = QStringLiteral("Half way");
        status.stepStatuses.append({QStringLiteral("research"), step});
        status.currentStepId = QStringLiteral("research");
        const StepListJson written = status.toJson();
        QCOMPARE(written["stepStatuses"]["research"]["status"].get<std::string>(), "IN_PROGRESS");
        QCOMPARE(OnboardingStatus::fromJson(written), status);
    }

    void summaryCountsRateAndDuration_data()
    {
        QTest::addColumn<JsonCell>("json");
        QTest::addColumn<int>("completed");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("duration");
        QTest::newRow("counted from the steps")
            << JsonCell{stepListParse(R"({"data": {"steps": [{"stepId": "a", "status": "COMPLETED"},
                {"id": "b", "status": "SKIPPED"}, {"status": "FAILED"}], "totalDurationMs": 45000}})")}
            << 1 << 1 << 1 << 3 << 200.0 / 3.0 << "45s";
        QTest::newRow("sent counts win")
            << JsonCell{stepListParse(R"({"steps": [{"status": "COMPLETED"}], "completedCount": 7,
                "skippedCount": 1, "failedCount": 0, "totalCount": 8, "totalDurationMs": 125400})")}
            << 7 << 1 << 0 << 8 << 100.0 << "2m 5s";
        QTest::newRow("nothing done")
            << JsonCell{stepListParse(R"({"totalCount": 0, "totalDurationMs": 0})")} << 0 << 0 << 0
            << 0 << 0.0 << "0s";
        QTest::newRow("no duration")
            << JsonCell{stepListParse(
                   R"({"completedCount": 1, "skippedCount": 1, "totalCount": 4})")}
            << 1 << 1 << 0 << 4 << 50.0 << "";
    }

    void summaryCountsRateAndDuration()
    {
        QFETCH_JSON(json);
        QFETCH(int, completed);
        QFETCH(int, skipped);
        QFETCH(int, failed);
        QFETCH(int, total);
        QFETCH(double, rate);
        QFETCH(QString, duration);
        const OnboardingSummary summary = OnboardingSummary::fromJson(json);
        QCOMPARE(summary.completedCount, completed);
        QCOMPARE(summary.skippedCount, skipped);
        QCOMPARE(summary.failedCount, failed);
        QCOMPARE(summary.totalCount, total);
        QCOMPARE(summary.successRate(), rate);
        QCOMPARE(summary.formattedDuration(), duration);
        QCOMPARE(OnboardingSummary::fromJson(summary.toJson()), summary);
    }

    void summaryStepsAndSupporterCard()
    {
        const OnboardingSummary summary = OnboardingSummary::fromJson(stepListParse(R"({
            "steps": [{"stepId": "a", "id": "ignored", "title": "A", "durationMs": 1200},
                      {"title": "No id"}],
            "supporterCard": {"cardId": "c1", "supportLink": "keld.example/s/c1"},
            "startedAt": "2026-03-01T10:00:00.123Z"
        })"));
        QCOMPARE(summary.steps.at(0).stepId, QStringLiteral("a"));
        QCOMPARE(summary.steps.at(0).duration, std::optional(std::chrono::milliseconds(1200)));
        QCOMPARE(summary.steps.at(1).stepId, QString());
        QCOMPARE(summary.supporterCard->supportLink, QStringLiteral("keld.example/s/c1"));
        QVERIFY(!summary.supporterCard->qrCodeDataUrl);
        const StepListJson written = summary.toJson();
        QCOMPARE(written["startedAt"].get<std::string>(), "2026-03-01T10:00:00.123Z");
        QVERIFY(written["completedAt"].is_null());
        QVERIFY(written["supporterCard"]["qrCodeDataUrl"].is_null());
    }
};

KELD_TEST(TestStepListOnboardingRecords);
#include "tst_step_list_onboarding_records.moc"

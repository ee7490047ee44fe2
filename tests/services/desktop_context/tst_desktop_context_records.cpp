#include "support/test_registry.h"

#include "models/desktop_context.h"
#include "models/desktop_context_capture_result.h"
#include "models/desktop_context_event.h"
#include "models/desktop_context_foreground_info.h"
#include "models/desktop_context_ingest.h"
#include "support/json_test_support.h"
#include "support/test_clock.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using RecordsJson = nlohmann::ordered_json;

QString recordsDump(const RecordsJson& json)
{
    return QString::fromStdString(json.dump());
}

DesktopContextEvent recordsFullEvent(Sensitivity sensitivity)
{
    return DesktopContextEvent({
        .clientEventId = QStringLiteral("6f1c2b7e-1d7a-4b8e-9a53-0c1f0e2d3a4b"),
        .capturedAt = *Timestamp::parseIso8601(QStringLiteral("2026-03-04T10:20:30.123")),
        .captureTrigger = CaptureTrigger::foregroundChange,
        .application = QStringLiteral("Firefox"),
        .applicationId = QStringLiteral("firefox"),
        .applicationType = DesktopApplicationType::browser,
        .windowTitle = QStringLiteral("Quarterly plan - Firefox"),
        .domain = QStringLiteral("docs.example.com"),
        .pageTitle = QStringLiteral("Quarterly plan"),
        .documentName = QStringLiteral("plan.odt"),
        .visibleText = QStringLiteral("Goals for the quarter"),
        .textTruncated = true,
        .textHash = QString(64, QLatin1Char('a')),
        .sensitivity = sensitivity,
        .redactionCounts = RedactionCounts(
            {{QStringLiteral("REDACTED-TOKEN"), 1}, {QStringLiteral("REDACTED-SECRET"), 2}}),
        .captureMethod = QStringLiteral("atspi"),
        .durationMs = 24,
    });
}

} // namespace

class TestDesktopContextRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every key in the record's order; a sensitive event leaves out the page title and the text
    // it holds but keeps its hash and counts.
    void eventWritesItsKeysInOrder_data()
    {
        QTest::addColumn<int>("sensitivity");
        QTest::addColumn<QString>("expected");
        const QString head = QStringLiteral(
            R"({"clientEventId":"6f1c2b7e-1d7a-4b8e-9a53-0c1f0e2d3a4b",)"
            R"("capturedAt":"2026-03-04T10:20:30.123","captureTrigger":"foreground_change",)"
            R"("application":"Firefox","applicationId":"firefox","applicationType":"browser",)"
            R"("windowTitle":"Quarterly plan - Firefox","domain":"docs.example.com",)");
        const QString tail =
            QStringLiteral(R"("textTruncated":true,"textHash":"%1","sensitivity":"%2",)"
                           R"("redactionCounts":{"REDACTED-TOKEN":1,"REDACTED-SECRET":2},)"
                           R"("captureMethod":"atspi","durationMs":24})");
        const QString hash(64, QLatin1Char('a'));
        QTest::newRow("normal") << int(Sensitivity::normal)
                                << head +
                                       QStringLiteral(R"("pageTitle":"Quarterly plan",)"
                                                      R"("documentName":"plan.odt",)"
                                                      R"("visibleText":"Goals for the quarter",)") +
                                       tail.arg(hash, QStringLiteral("normal"));
        QTest::newRow("sensitive") << int(Sensitivity::sensitive)
                                   << head + QStringLiteral(R"("documentName":"plan.odt",)") +
                                          tail.arg(hash, QStringLiteral("sensitive"));
    }

    void eventWritesItsKeysInOrder()
    {
        QFETCH(int, sensitivity);
        QFETCH(QString, expected);
        const DesktopContextEvent event = recordsFullEvent(static_cast<Sensitivity>(sensitivity));
        QCOMPARE(recordsDump(event.toJson()), expected);
    }

    // What a normal event writes reads back as the same record.
    void eventReadsBackWhatItWrote()
    {
        const DesktopContextEvent event = recordsFullEvent(Sensitivity::normal);
        QCOMPARE(DesktopContextEvent::fromJson(event.toJson()), event);
        const DesktopContextEvent bare({.capturedAt = Timestamp::now().toLocal()});
        const DesktopContextEvent read = DesktopContextEvent::fromJson(bare.toJson());
        QCOMPARE(read.capturedAt().toMillisSinceEpoch(), bare.capturedAt().toMillisSinceEpoch());
        QVERIFY(!read.visibleText() && !read.durationMs() && !read.domain());
    }

    // The lenient readings: enumerations by their exact wire strings with their fallbacks,
    // counts truncated with null as 0, anything but an object as no counts.
    void eventReadsLenientValues_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("trigger");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sensitivity");
        QTest::addColumn<QString>("counts");
        QTest::newRow("manual, exact names")
            << R"({"captureTrigger":"manual","applicationType":"terminal","sensitivity":"sensitive"})"
            << int(CaptureTrigger::manual) << int(DesktopApplicationType::terminal)
            << int(Sensitivity::sensitive) << "{}";
        QTest::newRow("unknown trigger, capitalised type")
            << R"({"captureTrigger":"FOREGROUND_CHANGE","applicationType":"Browser","sensitivity":"Sensitive"})"
            << int(CaptureTrigger::periodicRefresh) << int(DesktopApplicationType::other)
            << int(Sensitivity::normal) << "{}";
        QTest::newRow("values of other types read as their fallbacks")
            << R"({"captureTrigger":3,"applicationType":["ide"],"sensitivity":true})"
            << int(CaptureTrigger::periodicRefresh) << int(DesktopApplicationType::other)
            << int(Sensitivity::normal) << "{}";
        QTest::newRow("counts truncated, null as zero")
            << R"({"captureTrigger":"foreground_change","redactionCounts":{"REDACTED-KEY":2.9,"REDACTED-TOKEN":null,"MASKED":-1.5}})"
            << int(CaptureTrigger::foregroundChange) << int(DesktopApplicationType::other)
            << int(Sensitivity::normal) << R"({"REDACTED-KEY":2,"REDACTED-TOKEN":0,"MASKED":-1})";
        QTest::newRow("counts as a list")
            << R"({"redactionCounts":[1,2]})" << int(CaptureTrigger::periodicRefresh)
            << int(DesktopApplicationType::other) << int(Sensitivity::normal) << "{}";
    }

    void eventReadsLenientValues()
    {
        QFETCH(QString, json);
        QFETCH(int, trigger);
        QFETCH(int, type);
        QFETCH(int, sensitivity);
        QFETCH(QString, counts);
        const DesktopContextEvent event = DesktopContextEvent::fromJson(JsonTest::parsed(json));
        QCOMPARE(int(event.captureTrigger()), trigger);
        QCOMPARE(int(event.applicationType()), type);
        QCOMPARE(int(event.sensitivity()), sensitivity);
        QCOMPARE(recordsDump(event.redactionCounts().toJson()), counts);
    }

    // A capture time that is absent or does not parse reads as now, local; one with a zone keeps
    // its instant.
    void eventCaptureTimes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("millis");
        const qint64 now = TestClock::kDefaultStartMicros / 1000;
        QTest::newRow("absent") << "{}" << now;
        QTest::newRow("null") << R"({"capturedAt":null})" << now;
        QTest::newRow("not a date") << R"({"capturedAt":"yesterday"})" << now;
        QTest::newRow("with a zone") << R"({"capturedAt":"2024-01-01T00:00:05Z"})" << now + 5000;
    }

    void eventCaptureTimes()
    {
        QFETCH(QString, json);
        QFETCH(qint64, millis);
        const TestClock clock;
        const DesktopContextEvent event = DesktopContextEvent::fromJson(JsonTest::parsed(json));
        QCOMPARE(event.capturedAt().toMillisSinceEpoch(), millis);
    }

    // A value of the wrong type fails the read instead of taking a default.
    void eventRefusesWrongTypes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("not an object") << R"(["clientEventId"])";
        QTest::newRow("textTruncated as text") << R"({"textTruncated":"true"})";
        QTest::newRow("windowTitle as a number") << R"({"windowTitle":7})";
        QTest::newRow("visibleText as a list") << R"({"visibleText":["a"]})";
        QTest::newRow("capturedAt as a number") << R"({"capturedAt":1700000000})";
        QTest::newRow("a count as text") << R"({"redactionCounts":{"REDACTED-KEY":"2"}})";
        QTest::newRow("a count beyond range") << R"({"redactionCounts":{"MASKED":1e300}})";
        QTest::newRow("durationMs as text") << R"({"durationMs":"24"})";
        QTest::newRow("textHash as a flag") << R"({"textHash":false})";
    }

    void eventRefusesWrongTypes()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 (void)DesktopContextEvent::fromJson(JsonTest::parsed(json)));
    }

    // The window description: defaults for absent keys, the private flag only when known, and
    // strict types.
    void foregroundInfoReadsAndWrites_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("absent keys")
            << "{}"
            << R"({"application":"","applicationId":"","windowTitle":"","pid":0,"isElevated":false})";
        QTest::newRow("every key, pid truncated")
            << R"({"application":"Firefox","applicationId":"firefox","windowTitle":"Mozilla Firefox Private Browsing","pid":4711.8,"isPrivateBrowsing":true,"isElevated":true})"
            << R"({"application":"Firefox","applicationId":"firefox","windowTitle":"Mozilla Firefox Private Browsing","pid":4711,"isPrivateBrowsing":true,"isElevated":true})";
        QTest::newRow("window id and class")
            << R"({"windowClass":"KeePass2","windowId":8388621.5,"pid":9})"
            << R"({"application":"","applicationId":"","windowTitle":"","pid":9,"isElevated":false,"windowId":8388621,"windowClass":"KeePass2"})";
        QTest::newRow("wrong window id") << R"({"windowId":"12"})" << QString();
        QTest::newRow("wrong window class") << R"({"windowClass":7})" << QString();
        QTest::newRow("wrong pid") << R"({"pid":"4711"})" << QString();
        QTest::newRow("wrong private flag") << R"({"isPrivateBrowsing":1})" << QString();
        QTest::newRow("wrong title") << R"({"windowTitle":{}})" << QString();
    }

    void foregroundInfoReadsAndWrites()
    {
        QFETCH(QString, json);
        QFETCH(QString, written);
        if (written.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)DesktopContextForegroundInfo::fromJson(
                                                        JsonTest::parsed(json)));
            return;
        }
        QCOMPARE(
            recordsDump(DesktopContextForegroundInfo::fromJson(JsonTest::parsed(json)).toJson()),
            written);
    }

    // A capture reply: its defaults, the window it read, the failure form, and a wrongly typed
    // window or count fails.
    void captureResultReads()
    {
        const CaptureResult empty = CaptureResult::fromJson(JsonTest::parsed("{}"));
        QCOMPARE(empty.captureMethod(), QStringLiteral("unknown"));
        QVERIFY(empty.text().isEmpty() && !empty.textTruncated() && !empty.error());
        const CaptureResult read = CaptureResult::fromJson(JsonTest::parsed(QStringLiteral(
            R"({"text":"Hello","textTruncated":true,"captureMethod":"atspi","browserUrl":"https://a.example/x",)"
            R"("browserTabTitle":"A","durationMs":24.9,"foreground":{"pid":3},"elementsVisited":12})")));
        QCOMPARE(read, CaptureResult({.text = QStringLiteral("Hello"),
                                      .textTruncated = true,
                                      .captureMethod = QStringLiteral("atspi"),
                                      .browserUrl = QStringLiteral("https://a.example/x"),
                                      .browserTabTitle = QStringLiteral("A"),
                                      .durationMs = 24,
                                      .foreground = DesktopContextForegroundInfo({.pid = 3})}));
        const CaptureResult failed = CaptureResult::failure(QStringLiteral("no plug-in"));
        QCOMPARE(failed, CaptureResult({.captureMethod = QStringLiteral("error"),
                                        .error = QStringLiteral("no plug-in")}));
        for (const char* bad :
             {R"({"foreground":{"pid":"3"}})", R"({"foreground":[]})",
              R"({"elementsVisited":"12"})", R"({"text":1})", R"({"error":false})"}) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                     (void)CaptureResult::fromJson(JsonTest::parsed(bad)));
        }
    }

    // The upload reply: absent watch lists stay absent while empty ones are empty, non-text
    // elements are passed over, and a named key of another type fails the read.
    void ingestResultReads_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("allowedAppsPresent");
        QTest::addColumn<QStringList>("excludedApps");
        QTest::newRow("nothing") << "{}" << false << false << QStringList();
        QTest::newRow("empty watch list")
            << R"({"captureEnabled":true,"allowedApps":[],"stored":3,"capped":false})" << false
            << true << QStringList();
        QTest::newRow("mixed list")
            << R"({"excludedApps":["slack",4,null,"zoom.exe"]})" << false << false
            << QStringList{QStringLiteral("slack"), QStringLiteral("zoom.exe")};
        QTest::newRow("list as text")
            << R"({"excludedApps":"slack"})" << true << false << QStringList();
        QTest::newRow("counter as text") << R"({"stored":"3"})" << true << false << QStringList();
        QTest::newRow("capped as a number") << R"({"capped":1})" << true << false << QStringList();
        QTest::newRow("enabled as text")
            << R"({"captureEnabled":"true"})" << true << false << QStringList();
        QTest::newRow("pause as a number")
            << R"({"pausedUntil":5})" << true << false << QStringList();
    }

    void ingestResultReads()
    {
        QFETCH(QString, json);
        QFETCH(bool, fails);
        QFETCH(bool, allowedAppsPresent);
        QFETCH(QStringList, excludedApps);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                     (void)IngestBatchResult::fromJson(JsonTest::parsed(json)));
            return;
        }
        const IngestBatchResult result = IngestBatchResult::fromJson(JsonTest::parsed(json));
        QCOMPARE(result.allowedApps().has_value(), allowedAppsPresent);
        QVERIFY(!result.allowedDomains());
        QCOMPARE(result.excludedApps(), excludedApps);
        QCOMPARE(result.retentionDays(), 7);
    }

    // The wire and diagnostic names of every enumeration value.
    void enumerationNames()
    {
        QCOMPARE(diagnosticText(DesktopContextStatus::idle),
                 QStringLiteral("DesktopContextStatus.idle"));
        QCOMPARE(diagnosticText(CaptureTrigger::foregroundChange),
                 QStringLiteral("CaptureTrigger.foregroundChange"));
        QCOMPARE(diagnosticText(DesktopApplicationType::ide),
                 QStringLiteral("DesktopApplicationType.ide"));
        QCOMPARE(diagnosticText(Sensitivity::sensitive), QStringLiteral("Sensitivity.sensitive"));
        const QStringList types{"browser",  "email", "document", "spreadsheet", "ide",
                                "terminal", "chat",  "design",   "other"};
        for (int i = 0; i < types.size(); ++i) {
            QCOMPARE(desktopApplicationTypeName(static_cast<DesktopApplicationType>(i)),
                     types.at(i));
            QCOMPARE(int(desktopApplicationTypeFromWire(types.at(i))), i);
        }
        for (const CaptureTrigger trigger :
             {CaptureTrigger::foregroundChange, CaptureTrigger::periodicRefresh,
              CaptureTrigger::manual}) {
            QCOMPARE(captureTriggerFromWire(captureTriggerToWire(trigger)), trigger);
        }
    }
};

KELD_TEST(TestDesktopContextRecords);
#include "tst_desktop_context_records.moc"

#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "services/rest/desktop_context/dio_desktop_context_api.h"
#include "support/await_task.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <stdexcept>

using AuthTest::AuthEnv;
using nlohmann::ordered_json;

namespace {

const QString kPrefs = QStringLiteral("/user/desktop-context-preferences");

ordered_json prefsReply(const ordered_json& prefs)
{
    return ordered_json{{"data", {{"prefs", prefs}}}};
}

ordered_json storedPrefs()
{
    return ordered_json{{"captureEnabled", true},
                        {"retentionDays", 14},
                        {"captureVisibleText", false},
                        {"excludedApps", ordered_json::array({"slack", "1Password"})},
                        {"excludedDomains", ordered_json::array({"bank.example.com"})},
                        {"pausedUntil", nullptr},
                        {"watchMode", "everything"},
                        {"allowedApps", ordered_json::array()},
                        {"allowedDomains", ordered_json::array({"docs.example.com"})}};
}

using Call = std::function<QCoro::Task<DesktopContextSettings>(const DioDesktopContextApi&)>;

} // namespace

Q_DECLARE_METATYPE(Call)

class TestDioDesktopContextApi final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_env->putSecure(QStringLiteral("access_token"), QStringLiteral("tok-desktop-context"));
    }

    void cleanup() { m_env.reset(); }

    // The service form read into the record: defaults for absent keys, text elements only,
    // a pause that is not text read as none.
    void readsThePreferences_data()
    {
        QTest::addColumn<ordered_json>("prefs");
        QTest::addColumn<ordered_json>("local");
        QTest::newRow("every key")
            << ordered_json{{"captureEnabled", true},
                            {"retentionDays", 30.9},
                            {"captureVisibleText", false},
                            {"excludedApps", ordered_json::array({"Slack", 4, "zoom.exe"})},
                            {"excludedDomains", "not a list"},
                            {"pausedUntil", "2026-03-01T10:00:00Z"},
                            {"watchMode", "selected"},
                            {"allowedApps", ordered_json::array({"Figma"})},
                            {"allowedDomains", ordered_json::array({"docs.example.com"})}}
            << ordered_json::parse(R"({"enabled":true,"retentionDays":30,
                "captureVisibleText":false,
                "excludedApps":[
                  {"matchType":"application","value":"Slack","label":"Slack","builtIn":false},
                  {"matchType":"application","value":"zoom.exe","label":"zoom.exe","builtIn":false}],
                "excludedDomains":[],"pausedUntil":"2026-03-01T10:00:00.000Z",
                "watchMode":"selected",
                "allowedApps":[
                  {"matchType":"application","value":"Figma","label":"Figma","builtIn":false}],
                "allowedDomains":[{"matchType":"domain","value":"docs.example.com",
                  "label":"docs.example.com","builtIn":false}]})");
        QTest::newRow("nothing known yet")
            << ordered_json{{"pausedUntil", 12}}
            << ordered_json::parse(R"({"enabled":false,"retentionDays":7,
                "captureVisibleText":true,"excludedApps":[],"excludedDomains":[],
                "watchMode":"everything","allowedApps":[],"allowedDomains":[]})");
    }

    void readsThePreferences()
    {
        QFETCH(ordered_json, prefs);
        QFETCH(ordered_json, local);
        m_env->service.on("GET", kPrefs, FakeService::Reply::json(prefsReply(prefs)));
        const DesktopContextSettings settings =
            TestAwait::awaitTask(DioDesktopContextApi().getSettings());
        AUTH_JSON_COMPARE(settings.toJson(), local);
    }

    // Replies that carry no usable record fail the call, whatever the service said.
    void unusableRepliesFail_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::newRow("no prefs object")
            << FakeService::Reply::json({{"data", {{"prefs", ordered_json::array()}}}});
        QTest::newRow("a list") << FakeService::Reply::json(ordered_json::array({1}));
        QTest::newRow("a flag of the wrong type")
            << FakeService::Reply::json(prefsReply({{"captureEnabled", "yes"}}));
        QTest::newRow("a service error") << FakeService::Reply::json({{"message", "down"}}, 500);
    }

    void unusableRepliesFail()
    {
        QFETCH(FakeService::Reply, reply);
        m_env->service.on("GET", kPrefs, reply);
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 TestAwait::awaitTask(DioDesktopContextApi().getSettings()));
    }

    // The whole record goes out in the service's key order with plain-text lists and a null
    // pause; the stored record that comes back is returned.
    void putSendsTheWholeRecord()
    {
        m_env->service.on("GET", kPrefs, FakeService::Reply::json(prefsReply(storedPrefs())));
        m_env->service.on("PUT", kPrefs,
                          FakeService::Reply::json(prefsReply({{"retentionDays", 1}})));
        const DioDesktopContextApi api;
        const DesktopContextSettings read = TestAwait::awaitTask(api.getSettings());
        const DesktopContextSettings stored = TestAwait::awaitTask(api.putSettings(read));
        QCOMPARE(stored.retentionDays(), 1);
        const auto puts = m_env->service.requestsTo("PUT", kPrefs);
        QCOMPARE(puts.size(), 1);
        QCOMPARE(QString::fromStdString(puts.at(0).json().dump()),
                 QString::fromStdString(storedPrefs().dump()));

        m_env->service.on("PUT", kPrefs, FakeService::Reply::json({{"data", {}}}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TestAwait::awaitTask(api.putSettings(read)));
    }

    // Each helper reads the current record and writes it back with only its change, or writes
    // nothing when there is nothing to change; values compare without regard to case.
    void readModifyWrite_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("key");
        QTest::addColumn<ordered_json>("written");

        const auto entry = [](const char* type, const char* text) {
            return DesktopContextExclusion::ofText(QString::fromLatin1(type),
                                                   QString::fromUtf8(text));
        };
        QTest::newRow("off-limits app already listed in another case")
            << Call([=](const DioDesktopContextApi& api) {
                   return api.addExclusion(entry("application", "Slack"));
               })
            << "" << ordered_json();
        QTest::newRow("new off-limits app appended") << Call([=](const DioDesktopContextApi& api) {
            return api.addExclusion(entry("application", "Zoom"));
        }) << "excludedApps" << ordered_json::array({"slack", "1Password", "Zoom"});
        QTest::newRow("off-limits website goes to the domains")
            << Call([=](const DioDesktopContextApi& api) {
                   return api.addExclusion(entry("domain", "mail.example.com"));
               })
            << "excludedDomains" << ordered_json::array({"bank.example.com", "mail.example.com"});
        QTest::newRow("watched app added") << Call([=](const DioDesktopContextApi& api) {
            return api.addAllowlistEntry(entry("application", "Figma"));
        }) << "allowedApps" << ordered_json::array({"Figma"});
        QTest::newRow("removal ignores case") << Call([](const DioDesktopContextApi& api) {
            return api.removeExclusion(QStringLiteral("application"), QStringLiteral("1PASSWORD"));
        }) << "excludedApps" << ordered_json::array({"slack"});
        QTest::newRow("removing an unlisted watched site")
            << Call([](const DioDesktopContextApi& api) {
                   return api.removeAllowlistEntry(QStringLiteral("domain"),
                                                   QStringLiteral("other.example.com"));
               })
            << "" << ordered_json();
        QTest::newRow("watch mode already in force") << Call([](const DioDesktopContextApi& api) {
            return api.setWatchMode(QStringLiteral("everything"));
        }) << "" << ordered_json();
        QTest::newRow("watch mode changed") << Call([](const DioDesktopContextApi& api) {
            return api.setWatchMode(QStringLiteral("selected"));
        }) << "watchMode" << ordered_json("selected");
    }

    void readModifyWrite()
    {
        QFETCH(Call, call);
        QFETCH(QString, key);
        QFETCH(ordered_json, written);
        m_env->service.on("GET", kPrefs, FakeService::Reply::json(prefsReply(storedPrefs())));
        m_env->service.on("PUT", kPrefs, [](const FakeService::RecordedRequest& request) {
            return FakeService::Reply::json(prefsReply(request.json()));
        });
        const DioDesktopContextApi api;
        const DesktopContextSettings result = TestAwait::awaitTask(call(api));
        QCOMPARE(m_env->service.count("GET", kPrefs), 1);
        const auto puts = m_env->service.requestsTo("PUT", kPrefs);
        ordered_json expected = storedPrefs();
        if (key.isEmpty()) {
            QVERIFY(puts.isEmpty());
        } else {
            QCOMPARE(puts.size(), 1);
            expected[key.toStdString()] = written;
            QCOMPARE(QString::fromStdString(puts.at(0).json().dump()),
                     QString::fromStdString(expected.dump()));
        }
        // The record returned is the one the service holds afterwards.
        QCOMPARE(QString::fromStdString(DioDesktopContextApi::settingsToPrefsBody(result).dump()),
                 QString::fromStdString(expected.dump()));
    }

    void readsTheSummary()
    {
        m_env->service.on(
            "GET", "/desktop-context/summary",
            FakeService::Reply::json(ordered_json::parse(R"({"data":{"eventsStored":41.7,
                "oldestAt":"2026-01-05T08:00:00Z","newestAt":"not a time",
                "topApplications":[{"application":"Slack","applicationId":"slack.exe",
                "count":12},"junk",{"application":"Word"}]}})")));
        const DesktopContextSummary summary =
            TestAwait::awaitTask(DioDesktopContextApi().getSummary());
        QCOMPARE(summary.eventsStored(), 41);
        QVERIFY(summary.oldestAt().has_value());
        QVERIFY(!summary.newestAt().has_value());
        QCOMPARE(summary.topApplications().size(), 2);
        QCOMPARE(summary.topApplications().at(0).applicationId(), QStringLiteral("slack.exe"));
        QCOMPARE(summary.topApplications().at(1).count(), 0);

        m_env->service.on("GET", "/desktop-context/summary",
                          FakeService::Reply::json({{"data", "none"}}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 TestAwait::awaitTask(DioDesktopContextApi().getSummary()));
    }

    void deleteAllSendsTheChoiceAndReadsTheCount_data()
    {
        QTest::addColumn<bool>("includeSummaries");
        QTest::addColumn<ordered_json>("reply");
        QTest::addColumn<qint64>("deleted");
        QTest::newRow("with summaries")
            << true << ordered_json{{"data", {{"deleted", 12.0}}}} << qint64(12);
        QTest::newRow("reply without data") << false << ordered_json{{"ok", true}} << qint64(0);
        QTest::newRow("count of another type")
            << false << ordered_json{{"data", {{"deleted", "12"}}}} << qint64(0);
    }

    void deleteAllSendsTheChoiceAndReadsTheCount()
    {
        QFETCH(bool, includeSummaries);
        QFETCH(ordered_json, reply);
        QFETCH(qint64, deleted);
        m_env->service.on("DELETE", "/desktop-context/events", FakeService::Reply::json(reply));
        QCOMPARE(TestAwait::awaitTask(DioDesktopContextApi().deleteAll(includeSummaries)), deleted);
        const auto requests = m_env->service.requestsTo("DELETE", "/desktop-context/events");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).query.queryItemValue(QStringLiteral("includeSummaries")),
                 includeSummaries ? QStringLiteral("true") : QStringLiteral("false"));
    }

private:
    std::unique_ptr<AuthEnv> m_env;
};

KELD_TEST(TestDioDesktopContextApi);
#include "tst_dio_desktop_context_api.moc"

#include "support/await_task.h"
#include "support/json_metatype.h"
#include "support/test_metatypes.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "repositories/tst_repository_support.h"

#include "models/audit_report.h"
#include "services/net/dio_client.h"
#include "services/rest/analytics/analytics_service.h"
#include "services/rest/analytics/audit_service.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

// The latest audit report and the connected platforms that the command centre reads.
class TestAuditService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(RepositoryTest::startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void latestReport_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("logged");
        const Json report{{"id", "a1"}, {"platforms", {"Twitter"}}, {"startDate", "2024-01-02"}};
        QTest::newRow("success") << 200 << Json{{"status", "success"}, {"data", report}}
                                 << QStringLiteral("a1") << false;
        QTest::newRow("no report yet")
            << 200 << Json{{"status", "success"}, {"data", nullptr}} << QString() << false;
        QTest::newRow("not a success")
            << 200 << Json{{"status", "error"}, {"data", report}} << QString() << false;
        QTest::newRow("platforms not a list")
            << 200 << Json{{"status", "success"}, {"data", {{"platforms", "Twitter"}}}} << QString()
            << true;
        QTest::newRow("unparseable date")
            << 200 << Json{{"status", "success"}, {"data", {{"startDate", "soon"}}}} << QString()
            << true;
        QTest::newRow("server error") << 500 << Json::object() << QString() << true;
        QTest::newRow("body not an object") << 200 << Json::array() << QString() << false;
    }

    void latestReport()
    {
        QFETCH(int, status);
        QFETCH(Json, body);
        QFETCH(QString, id);
        QFETCH(bool, logged);
        m_host->fake.on("GET", QStringLiteral("/sm-audit/latest"), Reply::json(body, status));
        MessageCapture capture;
        const AuditService service(DioClient::instance());
        const auto report = TestAwait::awaitTask(service.getLatestReport());
        QCOMPARE(report ? report->id() : QString(), id);
        QCOMPARE(report.has_value(), !id.isEmpty());
        QCOMPARE(capture.lines.join('\n').contains(
                     QStringLiteral("[AuditService] Failed to fetch latest report: ")),
                 logged);
    }

    void reportTexts_data()
    {
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("summary");
        QTest::newRow("teaser first")
            << Json{{"startDate", "2024-03-04T10:00:00Z"},
                    {"endDate", "2024-12-31T23:00:00Z"},
                    {"dashboardTeaser", "Up 20 %"},
                    {"executiveBriefing", "Long"}}
            << QStringLiteral("3/4/2024 - 12/31/2024") << QStringLiteral("Up 20 %");
        QTest::newRow("empty teaser gives the briefing")
            << Json{{"startDate", "2024-01-09"},
                    {"endDate", "2024-01-10"},
                    {"dashboardTeaser", ""},
                    {"executiveBriefing", "Long"}}
            << QStringLiteral("1/9/2024 - 1/10/2024") << QStringLiteral("Long");
        QTest::newRow("neither") << Json{{"startDate", "2024-01-09"},
                                         {"endDate", "2024-01-09"},
                                         {"executiveBriefing", ""}}
                                 << QStringLiteral("1/9/2024 - 1/9/2024") << QString();
    }

    void reportTexts()
    {
        QFETCH(Json, json);
        QFETCH(QString, range);
        QFETCH(QString, summary);
        const AuditReport report = AuditReport::fromJson(json);
        QCOMPARE(report.dateRangeLabel(), range);
        QCOMPARE(report.displaySummary().value_or(QString()), summary);
        QCOMPARE(report.status(), QStringLiteral("PENDING"));
        QVERIFY(report.isProcessing());
    }

    void connectedPlatforms_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::addColumn<QStringList>("platforms");
        const Json accounts = Json::array({{{"platform", "Twitter"}, {"accountStatus", "ACTIVE"}},
                                           {{"platform", "YouTube"}, {"accountStatus", "active"}},
                                           {{"platform", "TikTok"}, {"accountStatus", "PAUSED"}},
                                           {{"platform", "LinkedIn"}},
                                           {{"accountStatus", "ACTIVE"}}});
        QTest::newRow("active in any case")
            << 200 << Json{{"status", "success"}, {"data", {{"accounts", accounts}}}}
            << QStringList{"twitter", "youtube"};
        QTest::newRow("not a success")
            << 200 << Json{{"status", "fail"}, {"data", {{"accounts", accounts}}}} << QStringList{};
        QTest::newRow("accounts not a list")
            << 200 << Json{{"status", "success"}, {"data", {{"accounts", "x"}}}} << QStringList{};
        QTest::newRow("server error") << 500 << Json::object() << QStringList{};
    }

    void connectedPlatforms()
    {
        QFETCH(int, status);
        QFETCH(Json, body);
        QFETCH(QStringList, platforms);
        m_host->fake.on("GET", QStringLiteral("/user/social-media-accounts"),
                        Reply::json(body, status));
        MessageCapture capture;
        QSet<QString> got = TestAwait::awaitTask(AnalyticsService().getConnectedPlatforms());
        QStringList sorted(got.begin(), got.end());
        sorted.sort();
        platforms.sort();
        QCOMPARE(sorted, platforms);
        QCOMPARE(m_host->fake.requests().first().query.toString(),
                 QStringLiteral("category=SOCIAL"));
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestAuditService);
#include "tst_audit_service.moc"

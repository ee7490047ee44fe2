#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/net/dio_client.h"
#include "services/rest/analytics/audit_service.h"
#include "services/rest/knowledge/competitor_service.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

// The audit reports and triggers, and the tracked competitors.
class TestDomainAuditCompetitors final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void competitorLists_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("logged");
        const Json person = {
            {"competitorUserId", "c1"},
            {"name", "Rival"},
            {"accounts",
             Json::array({{{"id", "a1"}, {"platform", "instagram"}, {"platformHandle", "r"}},
                          {{"id", "a2"}, {"platform", "INSTAGRAM"}, {"platformHandle", "r2"}},
                          {{"id", "a3"}, {"platform", "x"}, {"platformHandle", "rx"}}})}};
        QTest::newRow("three accounts")
            << bodyOf({{"status", "success"}, {"data", {{"items", Json::array({"text", person})}}}})
            << "a1:instagram:r:Rival,a2:INSTAGRAM:r2:Rival,a3:x:rx:Rival" << false;
        QTest::newRow("empty data")
            << bodyOf({{"status", "success"}, {"data", Json::object()}}) << "" << false;
        QTest::newRow("handle a number")
            << bodyOf({{"status", "success"},
                       {"data",
                        {{"items",
                          Json::array({{{"accounts", Json::array({{{"platformHandle", 5}}})}}})}}}})
            << "" << true;
        QTest::newRow("not a success") << bodyOf({{"status", "error"}}) << "" << false;
    }

    void competitorLists()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, rows);
        QFETCH(bool, logged);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/competitors"),
                             Reply::bytes(reply, 200, "application/json"));
        MessageCapture capture;
        const CompetitorService service(DioClient::instance());
        const QList<Competitor> got = TestAwait::awaitTask(service.getCompetitors());
        QStringList texts;
        for (const Competitor& row : got) {
            texts.append(row.accountId + QLatin1Char(':') + row.platform + QLatin1Char(':') +
                         row.handle + QLatin1Char(':') + row.name);
        }
        QCOMPARE(texts.join(QLatin1Char(',')), rows);
        QCOMPARE(
            DomainServiceTest::logged(
                capture.lines, QStringLiteral("[CompetitorService] Failed to fetch competitors: ")),
            logged);
    }

    void platformsOnceEach()
    {
        CompetitorPerson person =
            CompetitorPerson::fromJson(Json{{"accounts", Json::array({{{"platform", "instagram"}},
                                                                      {{"platform", "INSTAGRAM"}},
                                                                      {{"platform", "x"}}})}});
        QCOMPARE(person.platforms(),
                 (QSet<QString>{QStringLiteral("INSTAGRAM"), QStringLiteral("X")}));
        QCOMPARE(person.toFlatRows().size(), 3);
    }

    void competitorDetail_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("detail");
        QTest::newRow("defaults")
            << bodyOf({{"status", "success"},
                       {"data", {{"name", "R"}, {"activity", Json::array({{{"title", "T"}}})}}}})
            << "R 720 T 0";
        QTest::newRow("window truncated")
            << bodyOf({{"status", "success"}, {"data", {{"activityWindowHours", 48.9}}}}) << " 48";
        QTest::newRow("data not an object")
            << bodyOf({{"status", "success"}, {"data", Json::array()}}) << "none";
    }

    void competitorDetail()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, detail);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/competitors/person/c%2F1"),
                             Reply::bytes(reply, 200, "application/json"));
        const CompetitorService service(DioClient::instance());
        const auto got = TestAwait::awaitTask(service.getCompetitorDetail(QStringLiteral("c/1")));
        QString text = QStringLiteral("none");
        if (got) {
            text = got->person.name + QLatin1Char(' ') + QString::number(got->activityWindowHours);
            for (const CompetitorActivityItem& item : got->activity) {
                text += QLatin1Char(' ') + item.title + QLatin1Char(' ') +
                        QString::number(item.createdAt.toMicrosSinceEpoch());
            }
        }
        QCOMPARE(text, detail);
    }

    void competitorChanges()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/competitors"),
                             Reply::json({{"status", "success"}}));
        fixture.host.fake.on("DELETE", QStringLiteral("/competitors/a%2F1"), Reply::empty(204));
        const CompetitorService service(DioClient::instance());
        QVERIFY(TestAwait::awaitTask(service.addCompetitor(QStringLiteral("rival"), QString(),
                                                           QStringLiteral("instagram"))));
        QCOMPARE(onlyBody(fixture.host.fake, "POST", QStringLiteral("/competitors")),
                 QByteArray(R"({"platform":"instagram","handle":"rival"})"));
        QVERIFY(TestAwait::awaitTask(service.removeCompetitor(QStringLiteral("a/1"))));
    }

    void triggers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("started") << 200 << bodyOf({{"status", "success"}}) << "true|";
        QTest::newRow("other status") << 200 << bodyOf({{"status", "queued"}}) << "false|";
        QTest::newRow("error with message")
            << 422 << bodyOf({{"message", "Pick an account"}}) << "false|Pick an account";
        QTest::newRow("error without message")
            << 500 << bodyOf({{"message", 3}}) << "false|Failed to start audit";
    }

    void triggers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/sm-audit"),
                             Reply::bytes(reply, status, "application/json"));
        const AuditService service(DioClient::instance());
        const QStringList users{QStringLiteral("u1")};
        const QStringList rivals{QStringLiteral("c1")};
        const AuditTriggerResult got = TestAwait::awaitTask(service.triggerAudit(
            users, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), true, rivals));
        QCOMPARE((got.success ? QStringLiteral("true|") : QStringLiteral("false|")) +
                     got.message.value_or(QString()),
                 outcome);
        QCOMPARE(onlyBody(fixture.host.fake, "POST", QStringLiteral("/sm-audit")),
                 QByteArray(R"({"userIds":["u1"],"startDate":"2026-01-01","endDate":"2026-01-31",)"
                            R"("includeCompetitors":true,"competitorUserIds":["c1"]})"));
    }

    void reportReads()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/sm-audit/reports"),
                             Reply::json({{"status", "success"}}));
        fixture.host.fake.on(
            "GET", QStringLiteral("/sm-audit/reports/r%2F1/pdf"),
            Reply::json({{"status", "success"}, {"data", {{"signedUrl", "https://pdf"}}}}));
        const AuditService service(DioClient::instance());
        QVERIFY(TestAwait::awaitTask(service.getReports()).isEmpty());
        QCOMPARE(fixture.host.fake.requestsTo("GET", QStringLiteral("/sm-audit/reports"))
                     .first()
                     .query.toString(),
                 QStringLiteral("page=1&limit=10"));
        QCOMPARE(TestAwait::awaitTask(service.getPdfUrl(QStringLiteral("r/1"))).value_or(QString()),
                 QStringLiteral("https://pdf"));
    }
};

KELD_TEST(TestDomainAuditCompetitors);
#include "tst_domain_audit_competitors.moc"

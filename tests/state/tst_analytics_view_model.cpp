#include "../services/client_waits.h"
#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/message_capture.h"
#include "support/test_registry.h"
#include "repositories/tst_repository_support.h"

#include "models/account_analytics_record.h"
#include "state/analytics_view_model.h"
#include "utils/json_read.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>

using namespace RepositoryTest;

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kAnalytics = u"/analytics"_s;
const QString kAccounts = u"/user/social-media-accounts"_s;

Json snapshot(const char* platform, const char* account, const char* at, Json metrics)
{
    return {{"platform", platform},
            {"accountId", account},
            {"capturedAt", at},
            {"metrics", std::move(metrics)}};
}

QList<AccountAnalyticsRecord> recordsOf(const Json& list)
{
    QList<AccountAnalyticsRecord> records;
    for (const Json& element : list) {
        records.append(AccountAnalyticsRecord::fromJson(element));
    }
    return records;
}

Json dataOf(Json list)
{
    return {{"data", std::move(list)}};
}

} // namespace

class TestAnalyticsViewModel final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<RepositoryTestHost>();
        QVERIFY(m_host->isListening());
        m_host->fake.on(
            "GET", kAccounts,
            Reply::json({{"status", "success"}, {"data", {{"accounts", Json::array()}}}}));
    }
    void cleanup() { m_host.reset(); }

    void figuresPerAccount()
    {
        Json list = Json::array();
        // The same account ten times, captured out of order: one row, ten history points.
        for (int day = 10; day >= 1; --day) {
            const std::string at =
                "2024-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T00:00:00Z";
            list.push_back(
                snapshot("twitter", "t1", at.c_str(),
                         {{"followers_count", 100 + day}, {"posts", day}, {"impressions", 10}}));
        }
        // Another account of the same platform: its own row. A 0-follower snapshot adds no
        // point and keeps the latest count.
        list.push_back(
            snapshot("twitter", "t2", "2024-01-01", {{"followers", 500}, {"viewCount", "7"}}));
        list.push_back(snapshot("twitter", "t2", "2024-01-02", {{"followers", 0}}));
        const auto figures = AnalyticsViewModel::buildFigures(recordsOf(list), {});
        QCOMPARE(figures.platforms.size(), 2);
        const PlatformMetricData& big = figures.platforms.at(0);
        QCOMPARE(big.accountName, u"t2"_s);
        QCOMPARE(big.followers, 500);
        QCOMPARE(big.followerHistory.size(), 1);
        QCOMPARE(big.impressions, 7);
        const PlatformMetricData& small = figures.platforms.at(1);
        QCOMPARE(small.followerHistory.size(), 10);
        QCOMPARE(small.followers, 110);
        QCOMPARE(small.posts, 10);
        QCOMPARE(small.impressions, 100);
        QCOMPARE(figures.summary.totalFollowers, 610);
        QCOMPARE(figures.summary.totalPosts, 10);
        QCOMPARE(figures.summary.totalImpressions, 107);
    }

    void averageEngagement_data()
    {
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<double>("summary");
        QTest::newRow("1.234 is stored as 1.23") << QList<double>{1.234} << 1.23;
        QTest::newRow("rates of 0 are ignored") << QList<double>{0, 2, 0, 4} << 3.0;
        QTest::newRow("two decimals of the mean") << QList<double>{1.0, 2.0, 2.0} << 1.67;
        QTest::newRow("none counted gives 0") << QList<double>{0} << 0.0;
    }

    void averageEngagement()
    {
        QFETCH(QList<double>, rates);
        QFETCH(double, summary);
        Json list = Json::array();
        for (double rate : rates) {
            list.push_back(snapshot("instagram", "i1", "2024-01-01", {{"engagementRate", rate}}));
        }
        const auto figures = AnalyticsViewModel::buildFigures(recordsOf(list), {});
        QCOMPARE(figures.summary.averageEngagementRate, summary);
    }

    void accountName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("a connected account's name wins") << u"https://x.com/handle"_s << u"Known"_s;
        QTest::newRow("the last path segment") << u"https://x.com/people/handle/"_s << u"handle"_s;
        QTest::newRow("a numeric last segment gives the id")
            << u"https://fb.com/pages/123"_s << u"acct"_s;
        QTest::newRow("no path gives the id") << u"https://x.com"_s << u"acct"_s;
        QTest::newRow("no url gives the id") << QString() << u"acct"_s;
    }

    void accountName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        Json metrics = Json::object();
        if (!url.isNull()) {
            metrics["url"] = url.toStdString();
        }
        const auto record = AccountAnalyticsRecord::fromJson(snapshot("x", "acct", "", metrics));
        QHash<QString, QString> names;
        if (name == u"Known"_s) {
            names.insert(u"acct"_s, u"Known"_s);
        }
        QCOMPARE(AnalyticsViewModel::accountNameOf(record, names), name);
    }

    void loadsTheFiguresOfTheRange()
    {
        m_host->fake.on("GET", kAnalytics,
                        Reply::json(dataOf(Json::array({snapshot("youtube", "y1", "2024-01-01",
                                                                 {{"subscriberCount", 40}})}))));
        m_host->fake.on(
            "GET", kAccounts,
            Reply::json({{"status", "success"},
                         {"data",
                          {{"accounts", Json::array({{{"platform", "YouTube"},
                                                      {"platformUserId", "y1"},
                                                      {"displayName", "My Channel"},
                                                      {"accountStatus", "ACTIVE"}}})}}}}));
        MessageCapture capture;
        AnalyticsViewModel analytics;
        QSignalSpy changed(&analytics, &AnalyticsViewModel::changed);
        analytics.loadTabIfNeeded();
        QVERIFY(analytics.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(analytics.socialLoaded(), 5000);
        QVERIFY(!analytics.isLoading());
        QCOMPARE(analytics.platforms().first().accountName, u"My Channel"_s);
        QCOMPARE(analytics.summary()->totalFollowers, 40);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(
            linesStartingWith(capture.lines, u"[AnalyticsVM] Social: 1 records, 1 account names"_s)
                .size(),
            1);
        const auto request = m_host->fake.requestsTo("GET", kAnalytics).first();
        QCOMPARE(request.query.queryItemValue(u"analyticsType"_s), u"ACCOUNT"_s);
        // The month range: 30 days back.
        const QDate start =
            QDate::fromString(request.query.queryItemValue(u"startDate"_s), Qt::ISODate);
        const QDate end =
            QDate::fromString(request.query.queryItemValue(u"endDate"_s), Qt::ISODate);
        QCOMPARE(start.daysTo(end), 30);
    }

    void failures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("the analytics request fails") << Reply::empty(500);
        QTest::newRow("an engagement rate text that is no number") << Reply::json(
            dataOf(Json::array({snapshot("x", "a", "", {{"engagementRate", "high"}})})));
    }

    void failures()
    {
        QFETCH(Reply, reply);
        m_host->fake.on("GET", kAnalytics,
                        QList<Reply>{Reply::json(dataOf(Json::array(
                                         {snapshot("x", "a", "", {{"followers", 3}})}))),
                                     reply});
        AnalyticsViewModel analytics;
        TestAwait::awaitTask(analytics.refresh(), 5s);
        QVERIFY(!analytics.error());
        MessageCapture capture;
        TestAwait::awaitTask(analytics.refresh(), 5s);
        QCOMPARE(analytics.error(), std::optional(u"Failed to load social analytics"_s));
        QVERIFY(!analytics.socialLoaded());
        QVERIFY(!analytics.isLoading());
        // The earlier figures stay.
        QCOMPARE(analytics.summary()->totalFollowers, 3);
        QCOMPARE(linesStartingWith(capture.lines, u"[AnalyticsVM] Social error: "_s).size(), 1);
    }

    void theSameRangeDoesNothing()
    {
        AnalyticsViewModel analytics;
        QSignalSpy changed(&analytics, &AnalyticsViewModel::changed);
        analytics.setTimeRange(TimeRange::month);
        QVERIFY(changed.isEmpty());
        // A load would start at once, ahead of the round trip.
        QVERIFY(ClientWaits::roundTrip(m_host->fake));
        QVERIFY(ClientWaits::codeRequests(m_host->fake).isEmpty());
    }

    void theLatestLoadWins()
    {
        m_host->fake.on(
            "GET", kAnalytics,
            QList<Reply>{
                Reply::json(dataOf(Json::array({snapshot("x", "old", "", {{"followers", 1}})})))
                    .withDelay(400ms),
                Reply::json(dataOf(Json::array({snapshot("x", "new", "", {{"followers", 2}})})))});
        ClientWaits::FinishedReplies finished;
        AnalyticsViewModel analytics;
        analytics.loadTabIfNeeded();
        QTRY_COMPARE_WITH_TIMEOUT(m_host->fake.count("GET", kAnalytics), 1, 2000);
        analytics.setTimeRange(TimeRange::week);
        QTRY_VERIFY_WITH_TIMEOUT(analytics.socialLoaded(), 5000);
        QCOMPARE(analytics.platforms().first().accountName, u"new"_s);
        // The earlier, slower load ends afterwards and changes nothing.
        QVERIFY(finished.waitFor(kAnalytics, 2));
        QCOMPARE(analytics.platforms().first().accountName, u"new"_s);
        QVERIFY(!analytics.isLoading());
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestAnalyticsViewModel);
#include "tst_analytics_view_model.moc"

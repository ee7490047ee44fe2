#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/message_capture.h"
#include "support/test_registry.h"
#include "repositories/tst_repository_support.h"

#include "state/ads_view_model.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>

using namespace RepositoryTest;

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kStats = QStringLiteral("/ads-analytics/stats");
const QString kDaily = QStringLiteral("/ads-analytics/daily");
const QString kAdSets = QStringLiteral("/ads-management/adsets");

Json campaign(const char* id, qint64 impressions)
{
    return {{"id", id},
            {"name", std::string("Campaign ") + id},
            {"status", "ACTIVE"},
            {"metrics", {{"impressions", impressions}, {"clicks", 1}}}};
}

Json success(Json data)
{
    return {{"success", true}, {"data", std::move(data)}};
}

// Answers the statistics of each platform from a table; other platforms answer an empty list.
FakeService::Handler statsByPlatform(std::map<QString, FakeService::Reply> replies)
{
    return [replies](const FakeService::RecordedRequest& request) {
        const QString platform = request.query.queryItemValue(QStringLiteral("platform"));
        const auto found = replies.find(platform);
        return found != replies.end() ? found->second : Reply::json(success(Json::array()));
    };
}

QString startDateOf(const FakeService::RecordedRequest& request)
{
    return QString::fromStdString(request.json().value("startDate", std::string()));
}

} // namespace

class TestAdsViewModel final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<RepositoryTestHost>();
        QVERIFY(m_host->isListening());
        m_host->fake.on("POST", kDaily, Reply::json(success(Json::array())));
    }
    void cleanup() { m_host.reset(); }

    void loadRollsUpAnsweringAccounts()
    {
        const Json meta = success(Json::array({
            {{"adAccountId", "act1"},
             {"displayName", "Shop"},
             {"accountLocked", true},
             {"accountLockReason", "billing"},
             {"totalStats", {{"impressions", 300}, {"clicks", 7}, {"spend", "12.5"}}},
             {"campaigns", Json::array({campaign("low", 100), campaign("high", 200)})}},
            {{"adAccountId", "act2"},
             {"error", "token expired"},
             {"totalStats", {{"impressions", 999}}}},
        }));
        const Json google = success(Json::array({{{"adAccountId", "g1"}, {"error", "nope"}}}));
        const Json linkedin =
            success(Json::array({{{"adAccountId", "li"},
                                  {"totalStats", {{"impressions", 50}}},
                                  {"campaigns", Json::array({campaign("mid", 150)})}}}));
        m_host->fake.on("POST", kStats,
                        statsByPlatform({{"meta", Reply::json(meta)},
                                         {"google", Reply::json(google)},
                                         {"linkedin", Reply::json(linkedin)}}));
        m_host->fake.on(
            "POST", kDaily,
            statsByPlatform(
                {{"meta",
                  Reply::json(success(Json::array(
                      {{{"daily", Json::array({{{"date", "2024-01-01"}, {"impressions", 5}}})}},
                       {{"error", "x"}, {"daily", Json::array({{{"date", "skip"}}})}}})))},
                 {"google", Reply::empty(500)}}));
        AdsViewModel ads;
        QSignalSpy changed(&ads, &AdsViewModel::changed);
        TestAwait::awaitTask(ads.load(), 5s);

        QVERIFY(ads.hasLoaded());
        QVERIFY(!ads.error());
        QCOMPARE(ads.rollupFor(AdsPlatform::meta),
                 std::optional(PlatformRollup{AdsPlatform::meta, 300, 7, 12.5}));
        QCOMPARE(ads.rollupFor(AdsPlatform::google), std::nullopt);
        QCOMPARE(ads.totalImpressions(), 350);
        QCOMPARE(ads.totalClicks(), 7);
        QCOMPARE(ads.totalSpend(), 12.5);
        QStringList order;
        for (const AdCampaignMetrics& row : ads.campaigns()) {
            order.append(row.id + QLatin1Char('@') + row.platform);
        }
        QCOMPARE(order, QStringList({"high@meta", "mid@linkedin", "low@meta"}));
        const AdCampaignMetrics& high = ads.campaigns().first();
        QCOMPARE(high.adAccountId, std::optional(u"act1"_s));
        QCOMPARE(high.adAccountName, std::optional(u"Shop"_s));
        QVERIFY(high.accountLocked);
        QCOMPARE(high.accountLockReason, std::optional(u"billing"_s));
        QCOMPARE(ads.daily().size(), 1);
        QCOMPARE(ads.daily().first().platform, u"meta"_s);
        QCOMPARE(changed.count(), 2);
        // Loaded once: a load without force does nothing.
        m_host->fake.clearRequests();
        TestAwait::awaitTask(ads.load(), 5s);
        QCOMPARE(m_host->fake.count("POST", kStats), 0);
    }

    // One platform failing reads as a platform without accounts; all of them failing is a
    // failed load with the page's error, not an empty window.
    void failingPlatformRequestsAreSilent()
    {
        m_host->fake.on(
            "POST", kStats,
            statsByPlatform(
                {{u"meta"_s, Reply::json(success(Json::array({{{"adAccountId", "m"}}})))},
                 {u"google"_s, Reply::empty(500)},
                 {u"linkedin"_s, Reply::bytes("{not json", 200, "application/json")}}));
        AdsViewModel ads;
        TestAwait::awaitTask(ads.load(), 5s);
        QVERIFY(ads.hasLoaded());
        QVERIFY(!ads.error());
        QCOMPARE(ads.rollups().keys(), QStringList{u"meta"_s});
    }
    void everyPlatformFailingIsAnError()
    {
        m_host->fake.on("POST", kStats, Reply::empty(500));
        AdsViewModel ads;
        TestAwait::awaitTask(ads.load(), 5s);
        QVERIFY(!ads.hasLoaded());
        QCOMPARE(ads.error().value_or(QString()), u"Could not load your ads right now"_s);
        QVERIFY(ads.rollups().isEmpty());
    }

    void aRangeChangeDuringALoadReloadsAfterIt()
    {
        m_host->fake.on(
            "POST", kStats,
            QList<Reply>{
                Reply::json(
                    success(Json::array({{{"adAccountId", "a"},
                                          {"campaigns", Json::array({campaign("old", 1)})}}})))
                    .withDelay(300ms),
                Reply::json(success(Json::array(
                    {{{"adAccountId", "a"}, {"campaigns", Json::array({campaign("new", 1)})}}})))});
        AdsViewModel ads;
        auto first = ads.load();
        QTRY_COMPARE_WITH_TIMEOUT(m_host->fake.count("POST", kStats), 3, 2000);
        ads.setRange(AdsTimeRange::last7Days);
        QVERIFY(ads.isLoading());
        TestAwait::awaitTask(std::move(first), 5s);
        QTRY_VERIFY_WITH_TIMEOUT(!ads.isLoading(), 5000);
        const auto requests = m_host->fake.requestsTo("POST", kStats);
        QCOMPARE(requests.size(), 6);
        QVERIFY(startDateOf(requests.last()) > startDateOf(requests.first()));
        QCOMPARE(ads.campaigns().size(), 3);
        QCOMPARE(ads.campaigns().first().id, u"new"_s);
    }

    void aForcedLoadDuringALoadIsKept()
    {
        m_host->fake.on("POST", kStats,
                        QList<Reply>{Reply::json(success(Json::array())).withDelay(300ms),
                                     Reply::json(success(Json::array()))});
        AdsViewModel ads;
        auto first = ads.load();
        QTRY_COMPARE_WITH_TIMEOUT(m_host->fake.count("POST", kStats), 3, 2000);
        TestAwait::awaitTask(ads.load(true), 5s);
        QVERIFY(!ads.isLoading());
        QCOMPARE(m_host->fake.count("POST", kStats), 6);
        TestAwait::awaitTask(std::move(first), 5s);
    }

    void aDrillDownIsCachedUntilTheRangeChanges()
    {
        m_host->fake.on(
            "GET", kAdSets,
            Reply::json(success(Json::array({{{"adSets", Json::array({{{"id", "s1"}}})}}}))));
        AdsViewModel ads;
        TestAwait::awaitTask(ads.loadAdSetsFor(AdsPlatform::meta, u"c1"_s), 5s);
        TestAwait::awaitTask(ads.loadAdSetsFor(AdsPlatform::meta, u"c1"_s), 5s);
        QCOMPARE(m_host->fake.count("GET", kAdSets), 1);
        QCOMPARE(ads.adSetsFor(AdsPlatform::meta, u"c1"_s)->adSets.first().id, u"s1"_s);
        ads.setRange(AdsTimeRange::last90Days);
        QCOMPARE(ads.adSetsFor(AdsPlatform::meta, u"c1"_s), std::nullopt);
        TestAwait::awaitTask(ads.loadAdSetsFor(AdsPlatform::meta, u"c1"_s), 5s);
        QCOMPARE(m_host->fake.count("GET", kAdSets), 2);
        const auto last = m_host->fake.requestsTo("GET", kAdSets).last();
        QCOMPARE(last.query.queryItemValue(u"campaignId"_s), u"c1"_s);
        QCOMPARE(last.query.queryItemValue(u"platform"_s), u"meta"_s);
    }

    void aDrillDownStartedBeforeARangeChangeStoresNothing()
    {
        m_host->fake.on(
            "GET", kAdSets,
            QList<Reply>{
                Reply::json(success(Json::array({{{"adSets", Json::array({{{"id", "old"}}})}}})))
                    .withDelay(300ms),
                Reply::json(success(Json::array({{{"adSets", Json::array({{{"id", "new"}}})}}})))});
        AdsViewModel ads;
        auto stale = ads.loadAdSetsFor(AdsPlatform::google, u"c9"_s);
        QVERIFY(ads.isLoadingAdSets(AdsPlatform::google, u"c9"_s));
        ads.setRange(AdsTimeRange::last7Days);
        QVERIFY(!ads.isLoadingAdSets(AdsPlatform::google, u"c9"_s));
        TestAwait::awaitTask(std::move(stale), 5s);
        QCOMPARE(ads.adSetsFor(AdsPlatform::google, u"c9"_s), std::nullopt);
        QVERIFY(!ads.isLoadingAdSets(AdsPlatform::google, u"c9"_s));
        // The same key can load for the new range.
        TestAwait::awaitTask(ads.loadAdSetsFor(AdsPlatform::google, u"c9"_s), 5s);
        QCOMPARE(ads.adSetsFor(AdsPlatform::google, u"c9"_s)->adSets.first().id, u"new"_s);
    }

    void drillDownErrors_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("named account")
            << Reply::json(success(Json::array({{{"displayName", "Shop"}, {"error", "expired"}}})))
            << QStringList{"Shop: expired"};
        QTest::newRow("unnamed account contributes its error alone")
            << Reply::json(success(Json::array({{{"error", "expired"}}})))
            << QStringList{"expired"};
        QTest::newRow("empty error contributes nothing")
            << Reply::json(success(Json::array({{{"displayName", "Shop"}, {"error", ""}}})))
            << QStringList{};
        QTest::newRow("a failed request becomes one error row")
            << Reply::empty(500) << QStringList{"Could not load ads right now"};
    }

    void drillDownErrors()
    {
        QFETCH(Reply, reply);
        QFETCH(QStringList, errors);
        m_host->fake.on("GET", u"/ads-management/ads"_s, reply);
        AdsViewModel ads;
        TestAwait::awaitTask(ads.loadAdsFor(AdsPlatform::meta, u"s1"_s, u"c1"_s), 5s);
        QCOMPARE(ads.adsFor(AdsPlatform::meta, u"s1"_s)->errors, errors);
        QVERIFY(!ads.isLoadingAds(AdsPlatform::meta, u"s1"_s));
    }

    void refusedChangesSendNothing_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("budget of 0") << 0;
        QTest::newRow("empty ad account id") << 1;
        QTest::newRow("schedule without dates") << 2;
        QTest::newRow("no delivery windows") << 3;
    }

    void refusedChangesSendNothing()
    {
        QFETCH(int, which);
        AdsViewModel ads;
        QSignalSpy changed(&ads, &AdsViewModel::changed);
        AdsViewModel::MutationResult result{true, u"x"_s};
        switch (which) {
        case 0:
            result = TestAwait::awaitTask(
                ads.setCampaignBudget(u"a"_s, u"c"_s, std::nullopt, u"meta"_s, u"daily"_s, 0));
            break;
        case 1:
            result = TestAwait::awaitTask(ads.deleteCampaign(QString(), u"c"_s, u"meta"_s));
            break;
        case 2:
            result = TestAwait::awaitTask(
                ads.setCampaignSchedule(u"a"_s, u"c"_s, std::nullopt, u"meta"_s, std::nullopt));
            break;
        default:
            result =
                TestAwait::awaitTask(ads.setDayparting(u"a"_s, u"s"_s, u"meta"_s, Json::array()));
        }
        QVERIFY(!result.ok);
        QCOMPARE(result.reason, std::nullopt);
        QVERIFY(changed.isEmpty());
        QVERIFY(m_host->fake.requests().isEmpty());
    }

    void aSecondChangeOfTheCampaignWhileOneRunsIsRefused()
    {
        m_host->fake.on("DELETE", u"/ads-management/campaigns/c%2F1"_s,
                        Reply::json({{"success", true}}).withDelay(200ms));
        m_host->fake.on("POST", kStats, Reply::json(success(Json::array())));
        AdsViewModel ads;
        auto first = ads.deleteCampaign(u"act"_s, u"c/1"_s, u"meta"_s);
        QVERIFY(ads.isPending(u"meta:c/1"_s));
        const auto second = TestAwait::awaitTask(ads.deleteCampaign(u"act"_s, u"c/1"_s, u"meta"_s));
        QVERIFY(!second.ok);
        const auto result = TestAwait::awaitTask(std::move(first), 5s);
        QVERIFY(result.ok);
        QVERIFY(!ads.isPending(u"meta:c/1"_s));
        // Reloaded after the change, before it answered.
        QCOMPARE(m_host->fake.count("POST", kStats), 3);
        const auto request =
            m_host->fake.requestsTo("DELETE", u"/ads-management/campaigns/c%2F1"_s);
        QCOMPARE(request.size(), 1);
        QCOMPARE(request.first().query.queryItemValue(u"adAccountId"_s), u"act"_s);
    }

    void aFailedChangeAnswersFalseWithoutAReload()
    {
        m_host->fake.on("PUT", u"/ads-management/campaigns/c1"_s, Reply::empty(500));
        AdsViewModel ads;
        MessageCapture capture;
        const auto result = TestAwait::awaitTask(
            ads.setCampaignBudget(u"act"_s, u"c1"_s, u"usd"_s, u"meta"_s, u"daily"_s, 25));
        QVERIFY(!result.ok);
        QCOMPARE(m_host->fake.count("POST", kStats), 0);
        const Json body =
            m_host->fake.requestsTo("PUT", u"/ads-management/campaigns/c1"_s).first().json();
        QCOMPARE(QString::fromStdString(body["budget"].dump()),
                 QString::fromStdString(
                     Json{{"amount", 25.0}, {"type", "DAILY"}, {"currency", "USD"}}.dump()));
        QCOMPARE(linesStartingWith(capture.lines, u"[AnalyticsService] setCampaignBudget error: "_s)
                     .size(),
                 1);
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestAdsViewModel);
#include "tst_ads_view_model.moc"

#include "support/json_test_support.h"
#include "support/test_registry.h"

#include "models/account_analytics_record.h"
#include "models/ad.h"
#include "models/ad_campaign_metrics.h"
#include "models/ad_set.h"
#include "models/ads_account_daily_result.h"
#include "models/ads_account_stats_result.h"
#include "models/ads_for_account.h"
#include "models/messaging_summary.h"
#include "models/money_format.h"
#include "models/platform_metric_data.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

Json adsJson(const char* text)
{
    return JsonTest::parsed(QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"')));
}

} // namespace

class TestAdsRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void campaignStatus_data();
    void campaignStatus();
    void metricsLenient();
    void strictReadersFail_data();
    void strictReadersFail();
    void platformFallsBackToRequest();
    void adAssets();
    void adWriterReadsBack();
    void formatMoney_data();
    void formatMoney();
    void analyticsSnapshot();
    void messagingSummary();
};

void TestAdsRecords::campaignStatus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("bucket");
    QTest::newRow("in_review lower case")
        << "in_review" << int(CampaignStatus::inReview) << int(CampaignStatusBucket::inReview);
    QTest::newRow("unknown word") << "ENABLED" << int(CampaignStatus::other)
                                  << int(CampaignStatusBucket::other);
    QTest::newRow("meta paused") << "META_ADSET_PAUSED" << int(CampaignStatus::metaAdSetPaused)
                                 << int(CampaignStatusBucket::paused);
    QTest::newRow("meta issues") << "META_WITH_ISSUES" << int(CampaignStatus::metaWithIssues)
                                 << int(CampaignStatusBucket::rejected);
    QTest::newRow("linkedin done") << "LINKEDIN_COMPLETED" << int(CampaignStatus::linkedInCompleted)
                                   << int(CampaignStatusBucket::archived);
    QTest::newRow("linkedin deleting")
        << "LINKEDIN_PENDING_DELETION" << int(CampaignStatus::linkedInPendingDeletion)
        << int(CampaignStatusBucket::deleted);
    QTest::newRow("declared name as written back")
        << "metaInProcess" << int(CampaignStatus::metaInProcess)
        << int(CampaignStatusBucket::inReview);
    QTest::newRow("empty") << "" << -1 << int(CampaignStatusBucket::other);
}

void TestAdsRecords::campaignStatus()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(int, bucket);
    const auto parsed = parseCampaignStatus(text);
    QCOMPARE(parsed ? int(*parsed) : -1, status);
    QCOMPARE(int(campaignStatusBucket(parsed)), bucket);
}

void TestAdsRecords::metricsLenient()
{
    const AdMetrics metrics = AdMetrics::fromJson(
        adsJson("{'impressions':12.9,'spend':'12.5','clicks':'1,200','ctr':'12.5x','reach':null,"
                "'frequency':'2'}"));
    QCOMPARE(metrics.impressions, 12);
    QCOMPARE(metrics.spend, 12.5);
    QCOMPARE(metrics.clicks, 0);
    QCOMPARE(metrics.ctr, 0.0);
    QVERIFY(!metrics.reach);
    QCOMPARE(metrics.frequency.value_or(0), 2.0);
    QCOMPARE(AdMetrics::fromJson(adsJson("{'impressions':'12.5'}")).impressions, 0);
    QCOMPARE(AdMetrics::fromJson(adsJson("{'reach':'lots'}")).reach, std::optional<qint64>(0));
    QCOMPARE(AdMetrics::fromJson(Json::object()), AdMetrics());
    const AdCampaignMetrics campaign = AdCampaignMetrics::fromJson(adsJson("{'id':'c'}"), "meta");
    QCOMPARE(campaign.metrics, AdMetrics());
    QVERIFY(!campaign.accountLocked);
}

void TestAdsRecords::strictReadersFail_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("metrics a list") << "{'campaigns':[{'metrics':[1]}]}";
    QTest::newRow("campaign not an object") << "{'campaigns':[1]}";
    QTest::newRow("campaigns not a list") << "{'campaigns':{}}";
    QTest::newRow("id a number") << "{'adAccountId':5}";
    QTest::newRow("lock flag text") << "{'accountLocked':'yes'}";
    QTest::newRow("totals not an object") << "{'totalStats':3}";
    QTest::newRow("currency a number") << "{'totalStats':{'currency':840}}";
    QTest::newRow("rejection text a number") << "{'campaigns':[{'rejection':{'plainEnglish':1}}]}";
}

void TestAdsRecords::strictReadersFail()
{
    QFETCH(QString, json);
    const Json value = adsJson(qPrintable(json));
    QVERIFY_THROWS_EXCEPTION(JsonReadError, AdsAccountStatsResult::fromJson(value, "meta"));
}

void TestAdsRecords::platformFallsBackToRequest()
{
    const AdsAccountStatsResult stats = AdsAccountStatsResult::fromJson(
        adsJson("{'platform':'google','campaigns':[{'id':'c1','rejection':'no'}]}"), "meta");
    QCOMPARE(stats.campaigns[0].platform, QStringLiteral("google"));
    QVERIFY(!stats.campaigns[0].rejection);
    QCOMPARE(AdSet::fromJson(adsJson("{}"), "meta").platform, QStringLiteral("meta"));
    QCOMPARE(Ad::fromJson(adsJson("{'platform':'linkedin'}"), "meta").platform,
             QStringLiteral("linkedin"));
    const AdSet set = AdSet::fromJson(
        adsJson("{'dailyBudget':'20.5','lifetimeBudget':'lots','bidAmount':true,'targeting':[]}"),
        "meta");
    QCOMPARE(set.dailyBudget.value_or(0), 20.5);
    QVERIFY(!set.lifetimeBudget && !set.bidAmount && !set.targeting);
    const AdsAccountDailyResult daily = AdsAccountDailyResult::fromJson(
        adsJson("{'daily':[{'date':'2026-03-01','spend':'3'}]}"), "meta");
    QCOMPARE(daily.daily[0].platform, QStringLiteral("meta"));
    QCOMPARE(daily.daily[0].spend, 3.0);
    QVERIFY_THROWS_EXCEPTION(JsonReadError,
                             AdsAccountDailyResult::fromJson(adsJson("{'daily':['x']}"), "meta"));
}

void TestAdsRecords::adAssets()
{
    const Ad ad = Ad::fromJson(
        adsJson("{'assets':[{'url':''},{'url':'https://a/1','type':'VIDEO'},"
                "{'url':'https://a/2','type':'video','thumbnailUrl':'https://t','aspectRatio':1},"
                "7]}"),
        "meta");
    QCOMPARE(ad.assets->size(), 2);
    QCOMPARE(ad.assets->at(0).type, MediaAssetType::image);
    QCOMPARE(ad.assets->at(1), (MediaAsset{MediaAssetType::video, QStringLiteral("https://a/2"),
                                           QStringLiteral("https://t"), 1.0}));
    QVERIFY(!Ad::fromJson(adsJson("{'assets':{}}"), "meta").assets);
    QVERIFY_THROWS_EXCEPTION(
        JsonReadError, Ad::fromJson(adsJson("{'assets':[{'url':'u','aspectRatio':'1'}]}"), "m"));
}

void TestAdsRecords::adWriterReadsBack()
{
    const Ad ad = Ad::fromJson(
        adsJson("{'id':'a1','status':'META_IN_PROCESS','assets':[{'url':'https://a/1'}],"
                "'metrics':{'clicks':3},'createdAt':'2026-03-01'}"),
        "meta");
    QCOMPARE(ad.statusBucket(), CampaignStatusBucket::inReview);
    const QString written = JsonTest::writtenOf(ad);
    QCOMPARE(written, QStringLiteral("{\"id\":\"a1\",\"audienceId\":\"\",\"campaignId\":\"\","
                                     "\"platform\":\"meta\",\"name\":\"\","
                                     "\"status\":\"metaInProcess\","
                                     "\"assets\":[{\"type\":\"image\",\"url\":\"https://a/1\"}],"
                                     "\"createdAt\":\"2026-03-01\"}"));
    const Ad back = Ad::fromJson(ad.toJson(), "google");
    QCOMPARE(back.status, ad.status);
    QCOMPARE(back.assets, ad.assets);
    QCOMPARE(Ad::fromJson(Json::object(), "m").statusBucket(), CampaignStatusBucket::other);
}

void TestAdsRecords::formatMoney_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expected");
    QTest::newRow("thousands") << 1234.5 << true << ""
                               << "$1.2K";
    QTest::newRow("not compact") << 1234.5 << false << ""
                                 << "$1234.50";
    QTest::newRow("rounds up") << 999.6 << true << ""
                               << "$1000";
    QTest::newRow("negative millions") << -2500000.0 << true << ""
                                       << "$-2.5M";
    QTest::newRow("rupees lower case") << 12.0 << true << "inr" << QStringLiteral("\u20B912");
    QTest::newRow("euros") << 5.0 << false << "EUR" << QStringLiteral("\u20AC5.00");
    QTest::newRow("unknown code") << 12.0 << true << "NOK"
                                  << "NOK 12";
    QTest::newRow("zero compact") << 0.0 << true << "EUR" << QStringLiteral("\u2014");
    QTest::newRow("zero not compact") << 0.0 << false << ""
                                      << "0";
    QTest::newRow("small negative") << -0.4 << true << ""
                                    << "$0";
}

void TestAdsRecords::formatMoney()
{
    QFETCH(double, amount);
    QFETCH(bool, compact);
    QFETCH(QString, currency);
    QFETCH(QString, expected);
    MoneyFormatOptions options{compact};
    if (!currency.isEmpty()) {
        options.currency = currency;
    }
    QCOMPARE(::formatMoney(amount, options), expected);
}

void TestAdsRecords::analyticsSnapshot()
{
    const AccountAnalyticsRecord first = AccountAnalyticsRecord::fromJson(
        adsJson("{'id':'s1','platform':'x','metrics':{'followers_count':'abc','followers':120,"
                "'tweet_count':42.7}}"));
    QCOMPARE(first.followerCount(), 120);
    QCOMPARE(first.postCount(), 42);
    QCOMPARE(first.id(), QStringLiteral("s1"));
    const AccountAnalyticsRecord bare = AccountAnalyticsRecord::fromJson(Json::object());
    QVERIFY(bare.metrics().empty());
    QCOMPARE(bare.followerCount(), 0);
    for (const char* text : {"{'metrics':[1]}", "{'status':1}", "{'capturedAt':false}"}) {
        QVERIFY2(!JsonRead::tryFromJson<AccountAnalyticsRecord>(adsJson(text)), text);
    }
    const PlatformMetricData figures{QStringLiteral("instagram")};
    QCOMPARE(figures.displayName(), QStringLiteral("instagram"));
}

void TestAdsRecords::messagingSummary()
{
    const MessagingSummary summary = MessagingSummary::fromJson(
        adsJson("{'byPlatform':{'whatsapp':{'sent':4,'delivered':3},'telegram':{'sent':9}},"
                "'totals':{'totalSent':4},'recentCampaigns':[{'id':'b1','totalPosts':2}]}"));
    QCOMPARE(summary.platforms.size(), 4);
    QCOMPARE(summary.platforms[1].first, QStringLiteral("whatsapp"));
    QCOMPARE(summary.platforms[1].second.delivered, 3);
    QCOMPARE(summary.platforms[0].first, QStringLiteral("sms"));
    QCOMPARE(summary.platforms[0].second, MessagingPlatformStats());
    for (const auto& platform : summary.platforms) {
        QVERIFY(platform.first != QStringLiteral("telegram"));
    }
    QCOMPARE(summary.totalSent, 4);
    QCOMPARE(summary.recentCampaigns[0].totalPosts, 2);
    for (const char* text : {"{'totals':{'totalSent':5.0}}", "{'totals':[]}", "{'byPlatform':1}",
                             "{'byPlatform':{'sms':[]}}", "{'recentCampaigns':[1]}"}) {
        QVERIFY2(!JsonRead::tryFromJson<MessagingSummary>(adsJson(text)), text);
    }
    QCOMPARE(MessagingSummary::fromJson(Json::object()).platforms.size(), 4);
}

KELD_TEST(TestAdsRecords);
#include "tst_ads_records.moc"

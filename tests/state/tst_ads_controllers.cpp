#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"
#include "repositories/tst_repository_support.h"

#include "state/ads/ads_controllers.h"
#include "state/ads_view_model.h"

#include <QDate>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>

using namespace RepositoryTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace AdsControllersTest {

const QString kCtlStats = u"/ads-analytics/stats"_s;
const QString kCtlDaily = u"/ads-analytics/daily"_s;
const QString kCtlAdSets = u"/ads-management/adsets"_s;
const QString kCtlCampaign = u"/ads-management/campaigns/cmp-1"_s;

Json ctlSuccess(Json data)
{
    return {{"success", true}, {"data", std::move(data)}};
}

Json ctlAccount(const char* id, Json campaigns)
{
    return {{"adAccountId", id},
            {"displayName", std::string("Account ") + id},
            {"totalStats", {{"impressions", 1000}, {"clicks", 20}, {"spend", 300}}},
            {"campaigns", std::move(campaigns)}};
}

Json ctlCampaign(const char* id, const char* status)
{
    return {{"id", id},
            {"name", std::string("Campaign ") + id},
            {"status", status},
            {"metrics", {{"impressions", 1000}, {"clicks", 20}, {"spend", 300}}}};
}

AdCampaignMetrics ctlRecord(const QString& platform, std::optional<QString> accountId = u"act-1"_s)
{
    AdCampaignMetrics c;
    c.id = u"cmp-1"_s;
    c.name = u"Spring"_s;
    c.platform = platform;
    c.adAccountId = std::move(accountId);
    c.status = CampaignStatus::active;
    return c;
}

QStringList ctlPlatformsOf(const QList<FakeService::RecordedRequest>& requests)
{
    QStringList out;
    for (const auto& request : requests) {
        out.append(request.query.queryItemValue(u"platform"_s));
    }
    return out;
}

} // namespace AdsControllersTest

using namespace AdsControllersTest;

// The ads screens' controllers over the app-wide view model, against the fake service.
class TestAdsControllers final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<RepositoryTestHost>();
        QVERIFY(m_host->isListening());
        m_host->fake.on("POST", kCtlDaily, Reply::json(ctlSuccess(Json::array())));
        m_host->fake.on("POST", kCtlStats,
                        Reply::json(ctlSuccess(Json::array({ctlAccount(
                            "act-1", Json::array({ctlCampaign("cmp-1", "ACTIVE")}))}))));
        m_host->fake.on("PUT", kCtlCampaign, Reply::json({{"success", true}}));
    }
    void cleanup() { m_host.reset(); }

    // The first open fetches the six lists of a 30-day window; another page on the same view
    // model fetches nothing; the reload and a range change fetch six more each.
    void opensOnceThenReloadsOnAsk()
    {
        AdsViewModel ads;
        {
            AdsPageController page(ads, [] { return true; });
            QCOMPARE(page.phase(), AdsPageController::Phase::content);
            TestAwait::awaitTask(page.open(), 5s);
        }
        const auto stats = m_host->fake.requestsTo("POST", kCtlStats);
        QCOMPARE(ctlPlatformsOf(stats), (QStringList{u"meta"_s, u"google"_s, u"linkedin"_s}));
        QCOMPARE(ctlPlatformsOf(m_host->fake.requestsTo("POST", kCtlDaily)),
                 (QStringList{u"meta"_s, u"google"_s, u"linkedin"_s}));
        const Json body = stats.first().json();
        const QDate start = QDate::fromString(
            QString::fromStdString(body["startDate"].get<std::string>()), Qt::ISODate);
        const QDate end = QDate::fromString(
            QString::fromStdString(body["endDate"].get<std::string>()), Qt::ISODate);
        QCOMPARE(start.daysTo(end), 30);

        AdsPageController again(ads, [] { return true; });
        TestAwait::awaitTask(again.open(), 5s);
        QCOMPARE(m_host->fake.count("POST", kCtlStats), 3);
        TestAwait::awaitTask(again.reload(), 5s);
        QCOMPARE(m_host->fake.count("POST", kCtlStats), 6);
        again.chooseRange(AdsTimeRange::last7Days);
        QTRY_VERIFY_WITH_TIMEOUT(!ads.isLoading(), 5000);
        QCOMPARE(m_host->fake.count("POST", kCtlStats), 9);
        QCOMPARE(m_host->fake.count("POST", kCtlDaily), 9);
    }

    // A failing google still shows meta and linkedin without the error; all three failing is
    // the page's error, and the campaigns' empty text is not what it shows.
    void platformFailures_data()
    {
        QTest::addColumn<Reply>("google");
        QTest::newRow("500") << Reply::empty(500);
        QTest::newRow("malformed") << Reply::bytes("{\"success\": tru", 200, "application/json");
    }
    void platformFailures()
    {
        QFETCH(Reply, google);
        m_host->fake.on("POST", kCtlStats, [google](const FakeService::RecordedRequest& request) {
            const QString platform = request.query.queryItemValue(u"platform"_s);
            if (platform == u"google") {
                return google;
            }
            return Reply::json(ctlSuccess(Json::array({ctlAccount(
                platform == u"meta" ? "m" : "l",
                Json::array({ctlCampaign(platform == u"meta" ? "m1" : "l1", "ACTIVE")}))})));
        });
        AdsViewModel ads;
        AdsPageController page(ads, [] { return true; });
        TestAwait::awaitTask(page.open(), 5s);
        QVERIFY(!page.error());
        QCOMPARE(page.rows().size(), 2);

        m_host->fake.on("POST", kCtlStats, Reply::empty(500));
        TestAwait::awaitTask(page.reload(), 5s);
        QCOMPARE(page.error().value_or(QString()), u"Could not load your ads right now"_s);
    }

    // Header taps cycle the sort; the filter hides rows but the snapshot keeps every campaign.
    void sortAndFilter()
    {
        m_host->fake.on("POST", kCtlStats, [](const FakeService::RecordedRequest& request) {
            const QString platform = request.query.queryItemValue(u"platform"_s);
            Json c = ctlCampaign(platform == u"meta" ? "m1" : "g1", "ACTIVE");
            c["metrics"]["spend"] = platform == u"meta" ? 10 : 90;
            c["metrics"]["impressions"] = platform == u"meta" ? 900 : 100;
            return Reply::json(ctlSuccess(Json::array({ctlAccount("a", Json::array({c}))})));
        });
        AdsViewModel ads;
        AdsPageController page(ads, [] { return true; });
        TestAwait::awaitTask(page.open(), 5s);
        const auto ids = [&page] {
            QStringList out;
            for (const auto& c : page.rows()) {
                out.append(c.id);
            }
            return out;
        };
        const QStringList given = ids();
        QCOMPARE(given.size(), 3);
        QCOMPARE(given.first(), u"m1"_s);
        page.tapColumn(AdsRules::Column::spend);
        QCOMPARE(ids().first(), u"g1"_s);
        page.tapColumn(AdsRules::Column::spend);
        QCOMPARE(ids().last(), u"g1"_s);
        QCOMPARE(ids().first(), u"m1"_s);
        page.tapColumn(AdsRules::Column::spend);
        QCOMPARE(ids(), given);
        QVERIFY(!page.sort());

        page.togglePlatform(AdsPlatform::google);
        page.togglePlatform(AdsPlatform::snapchat);
        QCOMPARE(page.selectedPlatforms(), QList<AdsPlatform>{AdsPlatform::google});
        QCOMPARE(ids(), QStringList{u"g1"_s});
        QCOMPARE(page.allCampaigns().size(), 3);
    }

    // Two quick pauses: one request; the second is refused with the generic text; the first
    // answers after its reload fetched the figures again.
    void twoQuickPauses()
    {
        m_host->fake.on("PUT", kCtlCampaign, Reply::json({{"success", true}}).withDelay(200ms));
        AdsViewModel ads;
        AdsChanges changes(ads);
        auto first = changes.setActive(ctlRecord(u"meta"_s), false);
        const AdsNotice second =
            TestAwait::awaitTask(changes.setActive(ctlRecord(u"meta"_s), false), 5s);
        QCOMPARE(second,
                 AdsNotice::error(u"Couldn't pause this campaign. Try again in a moment."_s));
        const AdsNotice done = TestAwait::awaitTask(std::move(first), 5s);
        QCOMPARE(done, AdsNotice::success(u"Paused on meta."_s));
        QCOMPARE(m_host->fake.count("POST", kCtlStats), 3);
        QCOMPARE(m_host->fake.count("POST", kCtlDaily), 3);
        const auto puts = m_host->fake.requestsTo("PUT", kCtlCampaign);
        QCOMPARE(puts.size(), 1);
        QCOMPARE(QString::fromStdString(puts.first().json().dump()),
                 u"{\"platform\":\"meta\",\"adAccountId\":\"act-1\",\"status\":\"PAUSED\"}"_s);
    }

    // The bodies and answers of each change.
    void changes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("notice");
        const Reply ok = Reply::json({{"success", true}});
        QTest::newRow("expired meta token")
            << u"resume"_s << u"meta"_s
            << Reply::json({{"message", "OAuthException: token has expired"}}, 400) << kCtlCampaign
            << u"{\"platform\":\"meta\",\"adAccountId\":\"act-1\",\"status\":\"ACTIVE\"}"_s
            << u"Meta logged me out. Reconnect Meta in Settings \u2192 Connections, then try "
               u"again."_s;
        QTest::newRow("budget in euros")
            << u"budgetEur"_s << u"google"_s << ok << kCtlCampaign
            << u"{\"platform\":\"google\",\"adAccountId\":\"act-1\",\"budget\":{\"amount\":2500.0,"
               u"\"type\":\"DAILY\",\"currency\":\"EUR\"}}"_s
            << u"Bumped to \u20AC2.5K/day on Google."_s;
        QTest::newRow("budget without currency")
            << u"budget"_s << u"meta"_s << ok << kCtlCampaign
            << u"{\"platform\":\"meta\",\"adAccountId\":\"act-1\",\"budget\":{\"amount\":900.0,"
               u"\"type\":\"LIFETIME\"}}"_s
            << u"Bumped to $900/lifetime cap on Meta."_s;
        QTest::newRow("schedule with an end only")
            << u"schedule"_s << u"meta"_s << ok << kCtlCampaign
            << u"{\"platform\":\"meta\",\"adAccountId\":\"act-1\",\"schedule\":{\"endDate\":"
               u"\"2031-04-09\"}}"_s
            << u"Schedule updated on Meta \u2014 ending Apr 9, 2031."_s;
        QTest::newRow("windows")
            << u"windows"_s << u"meta"_s << ok << u"/ads-management/audiences/cmp-1/dayparting"_s
            << u"{\"platform\":\"meta\",\"adAccountId\":\"act-1\",\"dayparting\":{\"timezone\":"
               u"\"USER\",\"windows\":[{\"days\":[1,3,5],\"startMinute\":570,\"endMinute\":1095}]}}"_s
            << u"Time windows set on Meta \u2014 I'll only run ads during the times you picked."_s;
        QTest::newRow("windows refused by google")
            << u"windows"_s << u"google"_s << Reply::json({{"success", false}})
            << u"/ads-management/audiences/cmp-1/dayparting"_s
            << u"{\"platform\":\"google\",\"adAccountId\":\"act-1\",\"dayparting\":{\"timezone\":"
               u"\"USER\",\"windows\":[{\"days\":[1,3,5],\"startMinute\":570,\"endMinute\":1095}]}}"_s
            << u"Couldn't set the time windows from the campaign view. On Google these belong on "
               u"the ad group \u2014 open the campaign, pick an ad group, and try again from "
               u"there."_s;
    }
    void changes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, platform);
        QFETCH(Reply, reply);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QString, notice);
        m_host->fake.on("PUT", path, reply);
        AdsViewModel ads;
        AdsChanges changes(ads);
        AdCampaignMetrics campaign = ctlRecord(platform);
        AdsNotice answer;
        if (kind == u"resume") {
            answer = TestAwait::awaitTask(changes.setActive(campaign, true), 5s);
        } else if (kind == u"budgetEur") {
            campaign.metrics.currency = u"eur"_s;
            answer = TestAwait::awaitTask(changes.setBudget(campaign, u"DAILY"_s, 2500), 5s);
        } else if (kind == u"budget") {
            answer = TestAwait::awaitTask(changes.setBudget(campaign, u"LIFETIME"_s, 900), 5s);
        } else if (kind == u"schedule") {
            answer = TestAwait::awaitTask(
                changes.setSchedule(campaign, std::nullopt, QDate(2031, 4, 9)), 5s);
        } else {
            const AdsRules::TimeWindow window{{5, 1, 3}, 570, 1095};
            answer = TestAwait::awaitTask(changes.setWindows(campaign, {window}), 5s);
        }
        QCOMPARE(answer.text, notice);
        const auto sent = m_host->fake.requestsTo("PUT", path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QString::fromStdString(sent.first().json().dump()), body);
    }

    // Without the ad account nothing is sent and each change says so.
    void missingAccount_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::newRow("pause") << u"pause"_s
                               << u"I can't pause this \u2014 the ad account context didn't come "
                                  u"through."_s;
        QTest::newRow("delete") << u"delete"_s
                                << u"I can't delete this \u2014 the ad account context didn't "
                                   u"come through."_s;
        QTest::newRow("windows") << u"set the dayparting"_s
                                 << u"I can't set the dayparting \u2014 the ad account context "
                                    u"didn't come through."_s;
    }
    void missingAccount()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        AdsViewModel ads;
        AdsChanges changes(ads);
        const AdCampaignMetrics campaign = ctlRecord(u"meta"_s, std::nullopt);
        QCOMPARE(AdsChanges::missingAccount(campaign, action), AdsNotice::error(text));
        AdsNotice answer;
        if (action == u"pause") {
            answer = TestAwait::awaitTask(changes.setActive(campaign, false), 5s);
        } else if (action == u"delete") {
            answer = TestAwait::awaitTask(changes.remove(campaign), 5s);
        } else {
            answer =
                TestAwait::awaitTask(changes.setWindows(campaign, {AdsRules::firstWindow()}), 5s);
        }
        QCOMPARE(answer, AdsNotice::error(text));
        QCOMPARE(m_host->fake.requestsTo("PUT", kCtlCampaign).size(), 0);
        QCOMPARE(m_host->fake.count("DELETE", kCtlCampaign), 0);
    }

    // Handed over: the record at once. By path: loading, then the campaign. After a failed
    // first load: the error with a retry that loads again.
    void detailPhases()
    {
        AdsViewModel ads;
        AdDetailController handed(&ads, u"meta"_s, u"cmp-1"_s, ctlRecord(u"meta"_s));
        QCOMPARE(handed.phase(), AdDetailController::Phase::content);
        QCOMPARE(handed.title(), u"Spring"_s);

        AdDetailController byPath(&ads, u"meta"_s, u"cmp-1"_s, std::nullopt);
        QCOMPARE(byPath.phase(), AdDetailController::Phase::loading);
        byPath.open();
        QCOMPARE(byPath.title(), u"Loading\u2026"_s);
        QTRY_COMPARE_WITH_TIMEOUT(byPath.phase(), AdDetailController::Phase::content, 5000);
        QCOMPARE(byPath.title(), u"Campaign cmp-1"_s);
        AdDetailController otherPlatform(&ads, u"google"_s, u"cmp-2"_s, std::nullopt);
        QCOMPARE(otherPlatform.phase(), AdDetailController::Phase::notFound);

        m_host->fake.on("POST", kCtlStats, Reply::empty(500));
        AdsViewModel failing;
        AdDetailController broken(&failing, u"meta"_s, u"cmp-1"_s, std::nullopt);
        broken.open();
        QTRY_COMPARE_WITH_TIMEOUT(broken.phase(), AdDetailController::Phase::error, 5000);
        QCOMPARE(broken.errorText(), u"Could not load your ads right now"_s);
        m_host->fake.on("POST", kCtlStats,
                        Reply::json(ctlSuccess(Json::array({ctlAccount(
                            "act-1", Json::array({ctlCampaign("cmp-1", "ACTIVE")}))}))));
        broken.retry();
        QTRY_COMPARE_WITH_TIMEOUT(broken.phase(), AdDetailController::Phase::content, 5000);
    }

    // One request per key; none on collapse and reopen; a reply of the old range after a range
    // change is dropped and the key asked again.
    void audiencesPerKey()
    {
        m_host->fake.on(
            "GET", kCtlAdSets,
            QList<Reply>{
                Reply::json(ctlSuccess(Json::array({{{"adSets", Json::array({{{"id", "old"}}})}}})))
                    .withDelay(300ms),
                Reply::json(
                    ctlSuccess(Json::array({{{"adSets", Json::array({{{"id", "new"}}})}}})))});
        m_host->fake.on(
            "GET", u"/ads-management/ads"_s,
            Reply::json(ctlSuccess(Json::array({{{"ads", Json::array({{{"id", "ad1"}}})}}}))));
        AdsViewModel ads;
        AdDetailController detail(&ads, u"meta"_s, u"cmp-1"_s, ctlRecord(u"meta"_s));
        detail.open();
        QTRY_COMPARE_WITH_TIMEOUT(m_host->fake.count("GET", kCtlAdSets), 1, 2000);
        ads.setRange(AdsTimeRange::last7Days);
        QTRY_VERIFY_WITH_TIMEOUT(ads.adSetsFor(AdsPlatform::meta, u"cmp-1"_s).has_value(), 5000);
        QCOMPARE(ads.adSetsFor(AdsPlatform::meta, u"cmp-1"_s)->adSets.first().id, u"new"_s);
        QCOMPARE(m_host->fake.count("GET", kCtlAdSets), 2);

        detail.toggleAdSet(u"new"_s);
        QTRY_VERIFY_WITH_TIMEOUT(ads.adsFor(AdsPlatform::meta, u"new"_s).has_value(), 5000);
        detail.toggleAdSet(u"new"_s);
        detail.toggleAdSet(u"new"_s);
        QTest::qWait(50);
        QCOMPARE(m_host->fake.count("GET", u"/ads-management/ads"_s), 1);
        QCOMPARE(m_host->fake.count("GET", kCtlAdSets), 2);
    }

    void audienceFailures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("two accounts")
            << Reply::json(ctlSuccess(Json::array(
                   {{{"displayName", "Shop"}, {"error", "expired"}}, {{"error", "denied"}}})))
            << QStringList{u"Shop: expired"_s, u"denied"_s};
        QTest::newRow("whole request")
            << Reply::empty(500) << QStringList{u"Could not load audiences right now"_s};
    }
    void audienceFailures()
    {
        QFETCH(Reply, reply);
        QFETCH(QStringList, errors);
        m_host->fake.on("GET", kCtlAdSets, reply);
        AdsViewModel ads;
        AdDetailController detail(&ads, u"meta"_s, u"cmp-1"_s, ctlRecord(u"meta"_s));
        detail.open();
        QTRY_VERIFY_WITH_TIMEOUT(ads.adSetsFor(AdsPlatform::meta, u"cmp-1"_s).has_value(), 5000);
        QCOMPARE(ads.adSetsFor(AdsPlatform::meta, u"cmp-1"_s)->errors, errors);
        QTest::qWait(50);
        QCOMPARE(m_host->fake.count("GET", kCtlAdSets), 1);
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestAdsControllers);
#include "tst_ads_controllers.moc"

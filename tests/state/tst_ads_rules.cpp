#include "support/test_registry.h"

#include "state/ads/ads_rules.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace AdsRules;

namespace AdsRulesTest {

AdCampaignMetrics rulesCampaign(const QString& id, const QString& platform, qint64 impressions,
                                qint64 clicks, double spend, std::optional<CampaignStatus> status)
{
    AdCampaignMetrics c;
    c.id = id;
    c.name = u"Campaign "_s + id;
    c.platform = platform;
    c.metrics.impressions = impressions;
    c.metrics.clicks = clicks;
    c.metrics.spend = spend;
    c.status = status;
    return c;
}

PlatformRollup rulesRollup(AdsPlatform platform, qint64 impressions, qint64 clicks, double spend)
{
    return {platform, impressions, clicks, spend};
}

Figures rulesFigures(const QList<PlatformRollup>& rollups, QList<AdCampaignMetrics> campaigns = {})
{
    Figures f;
    for (const PlatformRollup& r : rollups) {
        f.rollups.insert(adsPlatformName(r.platform), r);
        f.totalImpressions += r.impressions;
        f.totalClicks += r.clicks;
        f.totalSpend += r.spend;
    }
    f.campaigns = std::move(campaigns);
    return f;
}

} // namespace AdsRulesTest

using namespace AdsRulesTest;

Q_DECLARE_METATYPE(AdsRules::Figures)

// The wording and rules of the ads screens.
class TestAdsRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numberFormats()
    {
        QCOMPARE(compact(0), u"0"_s);
        QCOMPARE(compact(999), u"999"_s);
        QCOMPARE(compact(1500), u"1.5K"_s);
        QCOMPARE(compact(999999), u"1000.0K"_s);
        QCOMPARE(compact(1250000), u"1.3M"_s);
        QCOMPARE(pct(0), u"0%"_s);
        QCOMPARE(pct(0.025), u"2.50%"_s);
        QCOMPARE(percentOf(1.5), u"1.50%"_s);
        QCOMPARE(percentOf(0), u"0%"_s);
    }

    // The synthesis over all campaigns: which sentences and advisories a window gives.
    void synthesis_data()
    {
        QTest::addColumn<Figures>("figures");
        QTest::addColumn<QStringList>("observations");
        QTest::addColumn<QStringList>("advisories");
        const QString shift = u"Shift some Google budget to Meta \u2014 Meta's CTR is more than "
                              u"double Google's right now."_s;
        QTest::newRow("biggest spend and a weak second")
            << rulesFigures({rulesRollup(AdsPlatform::meta, 10000, 300, 1200),
                             rulesRollup(AdsPlatform::google, 10000, 100, 200)})
            << QStringList{u"You spent $1.4K on ads in this window, reaching 20.0K impressions "
                           u"(2.00% CTR)."_s,
                           u"Meta is your biggest spend at $1.2K."_s}
            << QStringList{u"This week: "_s + shift};
        QTest::newRow("a worst spend of exactly 100 gets no advice")
            << rulesFigures({rulesRollup(AdsPlatform::meta, 10000, 300, 1200),
                             rulesRollup(AdsPlatform::google, 10000, 100, 100)})
            << QStringList{u"You spent $1.3K on ads in this window, reaching 20.0K impressions "
                           u"(2.00% CTR)."_s,
                           u"Meta is your biggest spend at $1.2K."_s}
            << QStringList{};
        QTest::newRow("the stronger converter and a small spend")
            << rulesFigures({rulesRollup(AdsPlatform::meta, 10000, 100, 900),
                             rulesRollup(AdsPlatform::linkedin, 1000, 50, 40)})
            << QStringList{u"You spent $940 on ads in this window, reaching 11.0K impressions "
                           u"(1.36% CTR)."_s,
                           u"Meta is your biggest spend at $900."_s,
                           u"LinkedIn is converting the strongest at 5.00% CTR."_s}
            << QStringList{u"This week: Shift some Meta budget to LinkedIn \u2014 LinkedIn's CTR "
                           u"is more than double Meta's right now."_s,
                           u"Soon: LinkedIn spend is small \u2014 either grow it or pause it so "
                           u"it stops muddying the signal."_s};
        QTest::newRow("impressions without spend; equal spends keep meta first")
            << rulesFigures({rulesRollup(AdsPlatform::meta, 500, 5, 0),
                             rulesRollup(AdsPlatform::google, 500, 5, 0)})
            << QStringList{u"1.0K impressions across your ads in this window (1.00% CTR)."_s,
                           u"Meta is your biggest spend at \u2014."_s}
            << QStringList{};
        QTest::newRow("one platform: observations only")
            << rulesFigures({rulesRollup(AdsPlatform::google, 100, 1, 50)})
            << QStringList{u"You spent $50 on ads in this window, reaching 100 impressions "
                           u"(1.00% CTR)."_s}
            << QStringList{};
        QTest::newRow("nothing ran: the campaigns on file")
            << rulesFigures({}, {rulesCampaign(u"a"_s, u"meta"_s, 0, 0, 0, CampaignStatus::paused),
                                 rulesCampaign(u"b"_s, u"meta"_s, 0, 0, 0, CampaignStatus::paused),
                                 rulesCampaign(u"c"_s, u"google"_s, 0, 0, 0, std::nullopt)})
            << QStringList{u"You have 3 campaigns on file (2 paused, 1 without status info) "
                           u"\u2014 but none of them ran this window."_s}
            << QStringList{};
        QTest::newRow("nothing ran, only unlisted statuses")
            << rulesFigures(
                   {}, {rulesCampaign(u"a"_s, u"meta"_s, 0, 0, 0, CampaignStatus::metaWithIssues)})
            << QStringList{} << QStringList{};
    }
    void synthesis()
    {
        QFETCH(Figures, figures);
        QFETCH(QStringList, observations);
        QFETCH(QStringList, advisories);
        QCOMPARE(AdsRules::observations(figures), observations);
        QStringList given;
        for (const Advisory& advisory : AdsRules::recommendations(figures)) {
            given.append(advisory.label + u": "_s + advisory.text);
        }
        QCOMPARE(given, advisories);
    }

    void dormantAndTones_data()
    {
        QTest::addColumn<qint64>("impressions");
        QTest::addColumn<qint64>("clicks");
        QTest::addColumn<double>("spend");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("dormant");
        QTest::newRow("in review, nothing yet")
            << qint64(0) << qint64(0) << 0.0 << int(CampaignStatus::inReview) << false;
        QTest::newRow("spinning up")
            << qint64(0) << qint64(0) << 0.0 << int(CampaignStatus::metaInProcess) << false;
        QTest::newRow("paused with a click")
            << qint64(0) << qint64(1) << 0.0 << int(CampaignStatus::paused) << false;
        QTest::newRow("paused, nothing")
            << qint64(0) << qint64(0) << 0.0 << int(CampaignStatus::paused) << true;
        QTest::newRow("no status, nothing") << qint64(0) << qint64(0) << 0.0 << -1 << true;
        QTest::newRow("no status, spend") << qint64(0) << qint64(0) << 0.5 << -1 << false;
    }
    void dormantAndTones()
    {
        QFETCH(qint64, impressions);
        QFETCH(qint64, clicks);
        QFETCH(double, spend);
        QFETCH(int, status);
        QFETCH(bool, dormant);
        const auto s =
            status < 0 ? std::nullopt : std::optional<CampaignStatus>(CampaignStatus(status));
        QCOMPARE(isDormant(rulesCampaign(u"x"_s, u"meta"_s, impressions, clicks, spend, s)),
                 dormant);
        QCOMPARE(ctrTone(2.5), Tone::success);
        QCOMPARE(ctrTone(1.0), Tone::neutral);
        QCOMPARE(ctrTone(0.5), Tone::warning);
        QCOMPARE(statusTone(CampaignStatus::metaWithIssues), Tone::critical);
    }

    void createdDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an offset reads in UTC")
            << u"2025-03-05T23:30:00-05:00"_s << u"Mar 6, 2025"_s;
        QTest::newRow("utc") << u"2024-12-31T00:10:00Z"_s << u"Dec 31, 2024"_s;
        QTest::newRow("date only") << u"2025-01-09"_s << u"Jan 9, 2025"_s;
        QTest::newRow("unreadable") << u"yesterday"_s << u"\u2014"_s;
        QTest::newRow("empty") << QString() << u"\u2014"_s;
    }
    void createdDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(formatCreated(text.isNull() ? std::nullopt : std::optional<QString>(text)), shown);
    }

    // Sorting a copy by spend descending, ascending; equal keys keep the given order.
    void sorting()
    {
        const QList<AdCampaignMetrics> rows{
            rulesCampaign(u"a"_s, u"meta"_s, 9, 0, 5, std::nullopt),
            rulesCampaign(u"b"_s, u"meta"_s, 8, 0, 20, std::nullopt),
            rulesCampaign(u"c"_s, u"meta"_s, 7, 0, 5, std::nullopt)};
        const auto ids = [](const QList<AdCampaignMetrics>& list) {
            QStringList out;
            for (const auto& c : list) {
                out.append(c.id);
            }
            return out;
        };
        QCOMPARE(ids(sortedRows(rows, Column::spend, true)), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
        QCOMPARE(ids(sortedRows(rows, Column::spend, false)),
                 (QStringList{u"a"_s, u"c"_s, u"b"_s}));
        QCOMPARE(ids(sortedRows(rows, Column::campaign, false)),
                 (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    }

    // Every column sorts by its own key both ways; equal keys keep the given order; names sort
    // without regard to case.
    void sortingByColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("impressions down")
            << int(Column::impressions) << true << QStringList{u"b"_s, u"c"_s, u"d"_s, u"a"_s};
        QTest::newRow("impressions up")
            << int(Column::impressions) << false << QStringList{u"a"_s, u"c"_s, u"d"_s, u"b"_s};
        QTest::newRow("ctr down") << int(Column::ctr) << true
                                  << QStringList{u"c"_s, u"a"_s, u"b"_s, u"d"_s};
        QTest::newRow("ctr up") << int(Column::ctr) << false
                                << QStringList{u"a"_s, u"b"_s, u"d"_s, u"c"_s};
        QTest::newRow("name down")
            << int(Column::campaign) << true << QStringList{u"c"_s, u"b"_s, u"d"_s, u"a"_s};
        QTest::newRow("name up") << int(Column::campaign) << false
                                 << QStringList{u"a"_s, u"b"_s, u"d"_s, u"c"_s};
        QTest::newRow("platform up")
            << int(Column::platform) << false << QStringList{u"b"_s, u"d"_s, u"a"_s, u"c"_s};
        QTest::newRow("created down")
            << int(Column::created) << true << QStringList{u"c"_s, u"b"_s, u"a"_s, u"d"_s};
    }
    void sortingByColumn()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        QFETCH(QStringList, order);
        QList<AdCampaignMetrics> rows{rulesCampaign(u"a"_s, u"meta"_s, 5, 0, 0, std::nullopt),
                                      rulesCampaign(u"b"_s, u"google"_s, 90, 0, 0, std::nullopt),
                                      rulesCampaign(u"c"_s, u"meta"_s, 7, 0, 0, std::nullopt),
                                      rulesCampaign(u"d"_s, u"google"_s, 7, 0, 0, std::nullopt)};
        rows[0].name = u"apple"_s;
        rows[1].name = u"Banana"_s;
        rows[2].name = u"cherry"_s;
        rows[3].name = u"banana"_s;
        rows[0].metrics.ctr = 2;
        rows[1].metrics.ctr = 2;
        rows[2].metrics.ctr = 9;
        rows[3].metrics.ctr = 2;
        rows[0].createdAt = u"2026-01-02"_s;
        rows[1].createdAt = u"2026-03-01"_s;
        rows[2].createdAt = u"2026-05-01"_s;
        QStringList ids;
        for (const AdCampaignMetrics& c : sortedRows(rows, Column(column), descending)) {
            ids.append(c.id);
        }
        QCOMPARE(ids, order);
    }

    void editorAddresses_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("address");
        QTest::newRow("meta")
            << u"meta"_s << u"act 1"_s
            << u"https://m.test/adsmanager/manage/campaigns/edit?campaign_ids=c%2F1%261"_s;
        QTest::newRow("google") << u"google"_s << QString()
                                << u"https://g.test/aw/campaigns?campaignId=c%2F1%261"_s;
        QTest::newRow("linkedin encodes the account")
            << u"linkedin"_s << u"a/../x"_s
            << u"https://l.test/campaignmanager/accounts/a%2F..%2Fx/campaigns/c%2F1%261/edit"_s;
        QTest::newRow("linkedin without account")
            << u"linkedin"_s << QString()
            << u"https://l.test/campaignmanager/accounts//campaigns/c%2F1%261/edit"_s;
        QTest::newRow("no editor") << u"reddit"_s << u"a"_s << QString();
    }
    void editorAddresses()
    {
        QFETCH(QString, platform);
        QFETCH(QString, account);
        QFETCH(QString, address);
        AdCampaignMetrics c = rulesCampaign(u"c/1&1"_s, platform, 0, 0, 0, std::nullopt);
        if (!account.isNull()) {
            c.adAccountId = account;
        }
        const auto url =
            externalEditUrl(c, {u"https://m.test"_s, u"https://g.test"_s, u"https://l.test"_s});
        QCOMPARE(url.value_or(QString()), address);
    }

    void budgetInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount");
        QTest::newRow("dotted twice") << u"1.2.3"_s << 0.0;
        QTest::newRow("zero") << u"0"_s << 0.0;
        QTest::newRow("empty") << u" "_s << 0.0;
        QTest::newRow("plain") << u" 2500 "_s << 2500.0;
        QTest::newRow("decimals") << u"12.5"_s << 12.5;
    }
    void budgetInput()
    {
        QFETCH(QString, typed);
        QFETCH(double, amount);
        QCOMPARE(parseAmount(typed).value_or(0), amount);
        QCOMPARE(amountCharacters(u"1a,2.5€"_s), u"12.5"_s);
    }

    void currencyHints()
    {
        QCOMPARE(currencyHint(std::nullopt), u"$"_s);
        QCOMPARE(currencyHint(u""_s), u"$"_s);
        QCOMPARE(currencyHint(u"eur"_s), u"\u20AC"_s);
        QCOMPARE(currencyHint(u"NZD"_s), u"NZD"_s);
        AdCampaignMetrics google = rulesCampaign(u"g"_s, u"google"_s, 0, 0, 0, std::nullopt);
        google.metrics.currency = u"eur"_s;
        QCOMPARE(budgetSuccess(google, u"DAILY"_s, 2500), u"Bumped to \u20AC2.5K/day on Google."_s);
        AdCampaignMetrics plain = rulesCampaign(u"p"_s, u"tiktok"_s, 0, 0, 0, std::nullopt);
        QCOMPARE(budgetSuccess(plain, u"LIFETIME"_s, 900),
                 u"Bumped to $900/lifetime cap on Meta."_s);
    }

    void schedule()
    {
        const QDate march(2025, 3, 5);
        QCOMPARE(validateSchedule(std::nullopt, std::nullopt).value_or(QString()),
                 u"Pick a start, an end, or both."_s);
        QCOMPARE(validateSchedule(march, march.addDays(-1)).value_or(QString()),
                 u"End date must be after the start date."_s);
        QVERIFY(!validateSchedule(march, march));
        QVERIFY(!endAfterNewStart(march, march.addDays(-1)));
        QCOMPARE(endAfterNewStart(march, march).value_or(QDate()), march);
        const AdCampaignMetrics c = rulesCampaign(u"c"_s, u"google"_s, 0, 0, 0, std::nullopt);
        QCOMPARE(scheduleSuccess(c, std::nullopt, march),
                 u"Schedule updated on Google \u2014 ending Mar 5, 2025."_s);
        QCOMPARE(scheduleSuccess(c, march, march.addDays(1)),
                 u"Schedule updated on Google \u2014 running Mar 5, 2025 \u2192 Mar 6, 2025."_s);
    }

    // The first problem wins, counted from 1; days travel sorted.
    void windows()
    {
        TimeWindow friMonWed{{5, 1, 3}, minutesOf(9, 30), minutesOf(18, 15)};
        QCOMPARE(QString::fromStdString(windowsJson({friMonWed}).dump()),
                 u"[{\"days\":[1,3,5],\"startMinute\":570,\"endMinute\":1095}]"_s);
        TimeWindow same{{1}, minutesOf(17, 0), minutesOf(17, 0)};
        TimeWindow noDays{{}, 0, 60};
        QCOMPARE(validateWindows({firstWindow(), same, noDays}).value_or(QString()),
                 u"Window 2: end time must be after the start time."_s);
        QCOMPARE(validateWindows({noDays, same}).value_or(QString()),
                 u"Window 1: pick at least one day."_s);
        QVERIFY(!validateWindows({firstWindow(), addedWindow()}));
        QCOMPARE(timeText(minutesOf(9, 0)), u"9:00 AM"_s);
        QCOMPARE(daypartingFailure(u"snapchat"_s),
                 u"Couldn't set the time windows \u2014 this platform doesn't support "
                 u"time-of-day scheduling natively."_s);
    }

    void describeTexts_data()
    {
        QTest::addColumn<qint64>("impressions");
        QTest::addColumn<qint64>("clicks");
        QTest::addColumn<double>("spend");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("full") << qint64(12400) << qint64(310) << 84.2 << -1
                              << u"Reached 12.4K people on Meta, drew 310 clicks (2.50% CTR) and "
                                 u"cost $84.20."_s;
        QTest::newRow("impressions only")
            << qint64(900) << qint64(0) << 0.0 << -1 << u"Reached 900 people on Meta."_s;
        QTest::newRow("no status")
            << qint64(0) << qint64(0) << 0.0 << -1
            << u"Meta hasn't reported any impressions for this campaign in the current window. "
               u"Either it's brand-new, paused, or the numbers haven't synced yet."_s;
        QTest::newRow("pending deletion reads archived")
            << qint64(0) << qint64(0) << 0.0 << int(CampaignStatus::linkedInPendingDeletion)
            << u"This campaign is archived on Meta. Numbers below are whatever ran before it was "
               u"put away."_s;
    }
    void describeTexts()
    {
        QFETCH(qint64, impressions);
        QFETCH(qint64, clicks);
        QFETCH(double, spend);
        QFETCH(int, status);
        QFETCH(QString, text);
        AdCampaignMetrics c = rulesCampaign(
            u"x"_s, u"meta"_s, impressions, clicks, spend,
            status < 0 ? std::nullopt : std::optional<CampaignStatus>(CampaignStatus(status)));
        c.metrics.ctr = 2.5;
        QCOMPARE(describe(c, AdsPlatform::meta), text);
    }

    void dailySumsByDate()
    {
        const QList<AdDailyMetric> daily{{u"2025-03-02"_s, u"meta"_s, 5, 0, 0},
                                         {u"2025-03-01"_s, u"meta"_s, 2, 0, 0},
                                         {u"2025-03-02"_s, u"meta"_s, 7, 0, 0},
                                         {u"2025-03-01"_s, u"google"_s, 100, 0, 0}};
        const QList<std::pair<QString, qint64>> expected{{u"2025-03-01"_s, 2},
                                                         {u"2025-03-02"_s, 12}};
        QCOMPARE(dailySums(daily, AdsPlatform::meta), expected);
        QCOMPARE(chartDateLabel(u"2025-03-02"_s), u"03/02"_s);
        QCOMPARE(budgetLabel(0.0, 1500.0, u"USD"_s), u"$1.5K total"_s);
        QCOMPARE(accountsFailedHeading(2), u"2 accounts didn't respond"_s);
    }
};

KELD_TEST(TestAdsRules);
#include "tst_ads_rules.moc"

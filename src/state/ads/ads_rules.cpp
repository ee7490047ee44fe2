#include "state/ads/ads_rules.h"

#include "models/money_format.h"
#include "utils/currency_symbols.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QUrl>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>
#include <vector>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace AdsRules {

namespace {

const QString kAdsDash = u"\u2014"_s;

QString adsLabelOf(const QString& text)
{
    return platformLabelOf(text);
}

QString adsMoney(double amount, const std::optional<QString>& currency = std::nullopt,
                 bool compactForm = true)
{
    return formatMoney(amount, {.compact = compactForm, .currency = currency});
}

double adsRollupCtr(const PlatformRollup& rollup)
{
    return rollup.impressions == 0 ? 0.0 : double(rollup.clicks) / double(rollup.impressions);
}

// The rollups of the live platforms in the order meta, google, linkedin.
QList<PlatformRollup> adsLiveRollups(const QMap<QString, PlatformRollup>& rollups)
{
    QList<PlatformRollup> out;
    for (const AdsPlatform platform : statisticsPlatforms()) {
        const auto found = rollups.constFind(adsPlatformName(platform));
        if (found != rollups.constEnd()) {
            out.append(*found);
        }
    }
    return out;
}

QString adsQuotedName(const AdCampaignMetrics& campaign)
{
    return u"\""_s + campaign.name + u"\""_s;
}

} // namespace

QString platformLabel(AdsPlatform platform)
{
    switch (platform) {
    case AdsPlatform::meta:
        return u"Meta"_s;
    case AdsPlatform::google:
        return u"Google"_s;
    case AdsPlatform::linkedin:
        return u"LinkedIn"_s;
    case AdsPlatform::snapchat:
        return u"Snapchat"_s;
    case AdsPlatform::youtube:
        return u"YouTube"_s;
    case AdsPlatform::reddit:
        return u"Reddit"_s;
    }
    return u"Meta"_s;
}

std::optional<AdsPlatform> platformNamed(const QString& text)
{
    for (const AdsPlatform platform : allPlatforms()) {
        if (adsPlatformName(platform) == text) {
            return platform;
        }
    }
    return std::nullopt;
}

QString platformLabelOf(const QString& text)
{
    return platformLabel(platformNamed(text).value_or(AdsPlatform::meta));
}

QString platformIcon(AdsPlatform platform)
{
    const QString brand = platform == AdsPlatform::meta ? u"facebook"_s : adsPlatformName(platform);
    return u"assets/icons/"_s + brand + u".svg"_s;
}

QList<AdsPlatform> allPlatforms()
{
    return {AdsPlatform::meta,     AdsPlatform::google,  AdsPlatform::linkedin,
            AdsPlatform::snapchat, AdsPlatform::youtube, AdsPlatform::reddit};
}

bool isLivePlatform(AdsPlatform platform)
{
    return statisticsPlatforms().contains(platform);
}

QString compact(qint64 count)
{
    if (count == 0) {
        return u"0"_s;
    }
    if (count >= 1000000) {
        return QString::number(double(count) / 1000000.0, 'f', 1) + u"M"_s;
    }
    if (count >= 1000) {
        return QString::number(double(count) / 1000.0, 'f', 1) + u"K"_s;
    }
    return QString::number(count);
}

QString pct(double fraction)
{
    if (fraction == 0) {
        return u"0%"_s;
    }
    return QString::number(fraction * 100, 'f', 2) + u"%"_s;
}

QString percentOf(double percent)
{
    if (percent == 0) {
        return u"0%"_s;
    }
    return QString::number(percent, 'f', 2) + u"%"_s;
}

QString statusLabel(CampaignStatus status)
{
    switch (status) {
    case CampaignStatus::active:
        return u"Running"_s;
    case CampaignStatus::paused:
        return u"Paused"_s;
    case CampaignStatus::draft:
        return u"Draft"_s;
    case CampaignStatus::archived:
        return u"Archived"_s;
    case CampaignStatus::inReview:
        return u"In review"_s;
    case CampaignStatus::rejected:
        return u"Rejected"_s;
    case CampaignStatus::deleted:
        return u"Deleted"_s;
    case CampaignStatus::other:
        return u"Unknown"_s;
    case CampaignStatus::metaPendingBillingInfo:
        return u"Billing info missing"_s;
    case CampaignStatus::metaCampaignPaused:
        return u"Parent campaign paused"_s;
    case CampaignStatus::metaAdSetPaused:
        return u"Parent audience paused"_s;
    case CampaignStatus::metaInProcess:
        return u"Spinning up"_s;
    case CampaignStatus::metaPreapproved:
        return u"Approved, not yet running"_s;
    case CampaignStatus::metaWithIssues:
        return u"Policy issue"_s;
    case CampaignStatus::linkedInCompleted:
        return u"Completed"_s;
    case CampaignStatus::linkedInCanceled:
        return u"Cancelled"_s;
    case CampaignStatus::linkedInPendingDeletion:
        return u"Pending deletion"_s;
    }
    return u"Unknown"_s;
}

Tone statusTone(const std::optional<CampaignStatus>& status)
{
    if (!status) {
        return Tone::neutral;
    }
    switch (campaignStatusBucket(status)) {
    case CampaignStatusBucket::active:
        return Tone::success;
    case CampaignStatusBucket::inReview:
        return Tone::warning;
    case CampaignStatusBucket::rejected:
        return Tone::critical;
    default:
        return Tone::neutral;
    }
}

Tone ctrTone(double ctrPercent)
{
    const double fraction = ctrPercent / 100;
    if (fraction >= 0.025) {
        return Tone::success;
    }
    if (fraction <= 0.005) {
        return Tone::warning;
    }
    return Tone::neutral;
}

bool isDormant(const AdCampaignMetrics& campaign)
{
    const AdMetrics& m = campaign.metrics;
    if (m.impressions >= 1 || m.clicks >= 1 || m.spend > 0) {
        return false;
    }
    if (!campaign.status) {
        return true;
    }
    const CampaignStatusBucket bucket = campaignStatusBucket(campaign.status);
    return bucket != CampaignStatusBucket::active && bucket != CampaignStatusBucket::inReview;
}

QString formatCreated(const std::optional<QString>& createdAt)
{
    if (!createdAt || createdAt->trimmed().isEmpty()) {
        return kAdsDash;
    }
    QDateTime parsed = QDateTime::fromString(*createdAt, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        parsed = QDateTime::fromString(*createdAt, Qt::ISODate);
    }
    QDate date;
    if (parsed.isValid()) {
        // The calendar date as written (in the text's own zone), not moved to local time.
        const bool zoned = parsed.timeSpec() != Qt::LocalTime;
        date = zoned ? parsed.toOffsetFromUtc(0).date() : parsed.date();
    } else {
        date = QDate::fromString(*createdAt, Qt::ISODate);
    }
    if (!date.isValid()) {
        return kAdsDash;
    }
    return displayDate(date);
}

QString lockReason(const AdCampaignMetrics& campaign)
{
    if (campaign.accountLockReason && !campaign.accountLockReason->isEmpty()) {
        return *campaign.accountLockReason;
    }
    if (campaign.platform == u"meta") {
        return u"Meta isn't accepting edits on this ad account right now. Open Business Manager "
               u"\u2192 Account Settings to check."_s;
    }
    if (campaign.platform == u"google") {
        return u"Google has this Ads account in a non-editable state. Open Google Ads \u2192 Tools "
               u"\u2192 Account Status to check."_s;
    }
    if (campaign.platform == u"linkedin") {
        return u"LinkedIn has this ad account in a non-editable state. Open Campaign Manager to "
               u"check."_s;
    }
    return u"The ad account is in a non-editable state on "_s + campaign.platform + u"."_s;
}

QString accountText(const AdCampaignMetrics& campaign)
{
    if (campaign.adAccountName && !campaign.adAccountName->isEmpty()) {
        return *campaign.adAccountName;
    }
    if (campaign.adAccountId && !campaign.adAccountId->isEmpty()) {
        return *campaign.adAccountId;
    }
    return {};
}

QString rowLabel(const AdCampaignMetrics& campaign)
{
    const QString name = campaign.name.isEmpty() ? u"Untitled campaign"_s : campaign.name;
    const QString account = accountText(campaign);
    return name + u", "_s + (account.isEmpty() ? u"unknown account"_s : account) + u", "_s +
           campaign.platform + u", "_s + QString::number(campaign.metrics.impressions) +
           u" impressions"_s;
}

QList<AdCampaignMetrics> filtered(const QList<AdCampaignMetrics>& campaigns,
                                  const QList<AdsPlatform>& selected)
{
    if (selected.isEmpty()) {
        return campaigns;
    }
    QList<AdCampaignMetrics> out;
    for (const AdCampaignMetrics& campaign : campaigns) {
        const auto platform = platformNamed(campaign.platform);
        if (platform && selected.contains(*platform)) {
            out.append(campaign);
        }
    }
    return out;
}

QString sectionLabel(const QList<AdsPlatform>& selected)
{
    if (selected.size() == 1) {
        return platformLabel(selected.first()) + u" campaigns"_s;
    }
    return u"Your campaigns"_s;
}

QString emptyCampaignsText(const QList<AdsPlatform>& selected)
{
    if (selected.isEmpty()) {
        return u"No ads are running across your connected platforms right now. Launch a campaign "
               u"on Meta, Google or LinkedIn and I'll keep an eye on it for you."_s;
    }
    if (selected.size() == 1) {
        return u"Nothing is running on "_s + platformLabel(selected.first()) +
               u" in this window."_s;
    }
    return u"Nothing is running on the selected platforms in this window."_s;
}

QString columnLabel(Column column)
{
    switch (column) {
    case Column::campaign:
        return u"Campaign"_s;
    case Column::account:
        return u"Account"_s;
    case Column::platform:
        return u"Platform"_s;
    case Column::created:
        return u"Created"_s;
    case Column::impressions:
        return u"Impressions"_s;
    case Column::spend:
        return u"Spend"_s;
    case Column::ctr:
        return u"CTR"_s;
    }
    return {};
}

QList<AdCampaignMetrics> sortedRows(QList<AdCampaignMetrics> rows, Column column, bool descending)
{
    const bool numeric =
        column == Column::impressions || column == Column::spend || column == Column::ctr;
    const auto number = [column](const AdCampaignMetrics& c) -> double {
        switch (column) {
        case Column::impressions:
            return double(c.metrics.impressions);
        case Column::spend:
            return c.metrics.spend;
        default:
            return c.metrics.ctr;
        }
    };
    const auto text = [column](const AdCampaignMetrics& c) -> QString {
        switch (column) {
        case Column::campaign:
            return c.name.toLower();
        case Column::account:
            return accountText(c).toLower();
        case Column::platform:
            return c.platform;
        default:
            return c.createdAt.value_or(QString());
        }
    };
    // Each key made once, plain numbers or texts (no variant compared per step); the campaigns
    // are moved once, after their order is known. Keys that do not compare (NaN) keep their
    // order, as equal ones do.
    std::vector<double> numbers;
    std::vector<QString> texts;
    if (numeric) {
        numbers.reserve(size_t(rows.size()));
    } else {
        texts.reserve(size_t(rows.size()));
    }
    for (const AdCampaignMetrics& c : rows) {
        if (numeric) {
            numbers.push_back(number(c));
        } else {
            texts.push_back(text(c));
        }
    }
    std::vector<int> order(size_t(rows.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const size_t x = size_t(descending ? b : a);
        const size_t y = size_t(descending ? a : b);
        return numeric ? numbers[x] < numbers[y] : QString::compare(texts[x], texts[y]) < 0;
    });
    QList<AdCampaignMetrics> sorted;
    sorted.reserve(rows.size());
    for (const int i : order) {
        sorted.append(std::move(rows[i]));
    }
    return sorted;
}

QStringList observations(const Figures& figures)
{
    QStringList out;
    if (figures.totalSpend != 0 || figures.totalImpressions != 0) {
        const double ctr = figures.totalImpressions == 0
                               ? 0.0
                               : double(figures.totalClicks) / double(figures.totalImpressions);
        if (figures.totalSpend > 0) {
            out.append(u"You spent "_s + adsMoney(figures.totalSpend) +
                       u" on ads in this window, reaching "_s + compact(figures.totalImpressions) +
                       u" impressions ("_s + pct(ctr) + u" CTR)."_s);
        } else if (figures.totalImpressions > 0) {
            out.append(compact(figures.totalImpressions) +
                       u" impressions across your ads in this window ("_s + pct(ctr) + u" CTR)."_s);
        }
        QList<PlatformRollup> bySpend = adsLiveRollups(figures.rollups);
        if (bySpend.size() >= 2) {
            std::stable_sort(
                bySpend.begin(), bySpend.end(),
                [](const PlatformRollup& a, const PlatformRollup& b) { return a.spend > b.spend; });
            out.append(platformLabel(bySpend.first().platform) + u" is your biggest spend at "_s +
                       adsMoney(bySpend.first().spend) + u"."_s);
            QList<PlatformRollup> byCtr = bySpend;
            std::stable_sort(byCtr.begin(), byCtr.end(),
                             [](const PlatformRollup& a, const PlatformRollup& b) {
                                 return adsRollupCtr(a) > adsRollupCtr(b);
                             });
            if (byCtr.first().platform != bySpend.first().platform &&
                adsRollupCtr(byCtr.first()) > 0) {
                out.append(platformLabel(byCtr.first().platform) +
                           u" is converting the strongest at "_s +
                           pct(adsRollupCtr(byCtr.first())) + u" CTR."_s);
            }
        }
        return out;
    }
    if (figures.campaigns.isEmpty()) {
        return out;
    }
    const QList<std::pair<CampaignStatus, QString>> words{
        {CampaignStatus::active, u"running"_s},    {CampaignStatus::paused, u"paused"_s},
        {CampaignStatus::draft, u"draft"_s},       {CampaignStatus::inReview, u"in review"_s},
        {CampaignStatus::rejected, u"rejected"_s}, {CampaignStatus::archived, u"archived"_s},
    };
    QStringList parts;
    for (const auto& [status, word] : words) {
        const auto count = std::count_if(
            figures.campaigns.begin(), figures.campaigns.end(),
            [status = status](const AdCampaignMetrics& c) { return c.status == status; });
        if (count > 0) {
            parts.append(QString::number(count) + u" "_s + word);
        }
    }
    const auto withoutStatus =
        std::count_if(figures.campaigns.begin(), figures.campaigns.end(),
                      [](const AdCampaignMetrics& c) { return !c.status.has_value(); });
    if (withoutStatus > 0) {
        parts.append(QString::number(withoutStatus) + u" without status info"_s);
    }
    if (!parts.isEmpty()) {
        const qsizetype total = figures.campaigns.size();
        out.append(u"You have "_s + QString::number(total) +
                   (total == 1 ? u" campaign"_s : u" campaigns"_s) + u" on file ("_s +
                   parts.join(u", "_s) + u") \u2014 but none of them ran this window."_s);
    }
    return out;
}

QList<Advisory> recommendations(const Figures& figures)
{
    QList<PlatformRollup> spending;
    for (const PlatformRollup& rollup : adsLiveRollups(figures.rollups)) {
        if (rollup.spend > 0) {
            spending.append(rollup);
        }
    }
    QList<Advisory> out;
    if (spending.size() < 2) {
        return out;
    }
    QList<PlatformRollup> byCtr = spending;
    std::stable_sort(byCtr.begin(), byCtr.end(),
                     [](const PlatformRollup& a, const PlatformRollup& b) {
                         return adsRollupCtr(a) > adsRollupCtr(b);
                     });
    const PlatformRollup& best = byCtr.first();
    const PlatformRollup& worst = byCtr.last();
    if (adsRollupCtr(best) > 0 && adsRollupCtr(worst) < adsRollupCtr(best) / 2 &&
        worst.spend > 100) {
        const QString b = platformLabel(best.platform);
        const QString w = platformLabel(worst.platform);
        out.append({u"This week"_s,
                    u"Shift some "_s + w + u" budget to "_s + b + u" \u2014 "_s + b +
                        u"'s CTR is more than double "_s + w + u"'s right now."_s,
                    Tone::warning});
    }
    for (const PlatformRollup& rollup : spending) {
        if (rollup.spend < 100) {
            out.append({u"Soon"_s,
                        platformLabel(rollup.platform) +
                            u" spend is small \u2014 either grow it or pause it so it stops "
                            u"muddying the signal."_s,
                        Tone::info});
        }
    }
    return out;
}

JsonObject snapshotItem(const AdCampaignMetrics& campaign)
{
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["id"] = campaign.id.toStdString();
    item["name"] = campaign.name.toStdString();
    item["platform"] = campaign.platform.toStdString();
    if (campaign.status) {
        item["status"] = campaignStatusName(*campaign.status).toStdString();
    }
    if (campaign.adAccountName) {
        item["account"] = campaign.adAccountName->toStdString();
    }
    item["spend"] = campaign.metrics.spend;
    item["impressions"] = campaign.metrics.impressions;
    item["clicks"] = campaign.metrics.clicks;
    return JsonObject(std::move(item));
}

QString snapshotSummary(const QList<AdCampaignMetrics>& campaigns)
{
    double spend = 0;
    for (const AdCampaignMetrics& campaign : campaigns) {
        spend += campaign.metrics.spend;
    }
    return QString::number(campaigns.size()) + u" campaigns \u00B7 spend "_s +
           QString::number(spend, 'f', 0);
}

QString emptySnapshotSummary()
{
    return u"No campaigns in this window."_s;
}

std::optional<QString> externalEditUrl(const AdCampaignMetrics& campaign, const EditorHosts& hosts)
{
    const auto encode = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    const QString id = encode(campaign.id);
    if (campaign.platform == u"meta") {
        return hosts.meta + u"/adsmanager/manage/campaigns/edit?campaign_ids="_s + id;
    }
    if (campaign.platform == u"google") {
        return hosts.google + u"/aw/campaigns?campaignId="_s + id;
    }
    if (campaign.platform == u"linkedin") {
        // The account segment is encoded too: an id with "/" or "?" must not change the path.
        return hosts.linkedin + u"/campaignmanager/accounts/"_s +
               encode(campaign.adAccountId.value_or(QString())) + u"/campaigns/"_s + id +
               u"/edit"_s;
    }
    return std::nullopt;
}

QString deleteConfirmText(const AdCampaignMetrics& campaign)
{
    const QString what = campaign.name.isEmpty() ? u"this campaign"_s : adsQuotedName(campaign);
    return u"I'll archive "_s + what + u" on "_s + campaign.platform +
           u". The platforms don't allow hard deletion, so the campaign stays in their records "
           u"\u2014 but it stops running and falls out of your list."_s;
}

QString amountCharacters(const QString& typed)
{
    QString out;
    for (const QChar c : typed) {
        if ((c >= u'0' && c <= u'9') || c == u'.') {
            out.append(c);
        }
    }
    return out;
}

std::optional<double> parseAmount(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || !(value > 0)) {
        return std::nullopt;
    }
    return value;
}

QString currencyHint(const std::optional<QString>& currency)
{
    if (!currency || currency->isEmpty()) {
        return u"$"_s;
    }
    const QString symbol = currencySymbol(currency->toUpper());
    return symbol.size() >= 4 ? symbol + u" "_s : symbol;
}

QString budgetIntro(const AdCampaignMetrics& campaign)
{
    const QString where = adsLabelOf(campaign.platform);
    if (!campaign.name.isEmpty()) {
        return u"I'll update "_s + adsQuotedName(campaign) + u" on "_s + where + u"."_s;
    }
    return u"I'll update the budget on "_s + where + u"."_s;
}

QString budgetSuccess(const AdCampaignMetrics& campaign, const QString& cadence, double amount)
{
    const QString per = cadence == u"LIFETIME" ? u"lifetime cap"_s : u"day"_s;
    return u"Bumped to "_s + adsMoney(amount, campaign.metrics.currency) + u"/"_s + per +
           u" on "_s + adsLabelOf(campaign.platform) + u"."_s;
}

QString scheduleIntro(const AdCampaignMetrics& campaign)
{
    const QString where = adsLabelOf(campaign.platform);
    const QString tail = u" Either date is optional \u2014 set whichever you want me to update."_s;
    if (!campaign.name.isEmpty()) {
        return u"I'll change the run window on "_s + adsQuotedName(campaign) + u" ("_s + where +
               u")."_s + tail;
    }
    return u"I'll change the run window on "_s + where + u"."_s + tail;
}

QString displayDate(const QDate& date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, u"MMM d, yyyy"_s);
}

std::optional<QString> validateSchedule(const std::optional<QDate>& start,
                                        const std::optional<QDate>& end)
{
    if (!start && !end) {
        return u"Pick a start, an end, or both."_s;
    }
    if (start && end && *end < *start) {
        return u"End date must be after the start date."_s;
    }
    return std::nullopt;
}

std::optional<QDate> endAfterNewStart(const QDate& start, const std::optional<QDate>& end)
{
    if (end && *end < start) {
        return std::nullopt;
    }
    return end;
}

QString scheduleSuccess(const AdCampaignMetrics& campaign, const std::optional<QDate>& start,
                        const std::optional<QDate>& end)
{
    QString summary;
    if (start && end) {
        summary = u"running "_s + displayDate(*start) + u" \u2192 "_s + displayDate(*end);
    } else if (start) {
        summary = u"starting "_s + displayDate(*start);
    } else if (end) {
        summary = u"ending "_s + displayDate(*end);
    }
    return u"Schedule updated on "_s + adsLabelOf(campaign.platform) + u" \u2014 "_s + summary +
           u"."_s;
}

TimeWindow firstWindow()
{
    return {{1, 2, 3, 4, 5}, minutesOf(9, 0), minutesOf(17, 0)};
}

TimeWindow addedWindow()
{
    return {{0, 6}, minutesOf(10, 0), minutesOf(20, 0)};
}

int minutesOf(int hour, int minute)
{
    return hour * 60 + minute;
}

QString timeText(int minutes)
{
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(QTime(minutes / 60, minutes % 60), u"h:mm AP"_s);
}

std::optional<QString> validateWindows(const QList<TimeWindow>& windows)
{
    for (int i = 0; i < windows.size(); ++i) {
        const QString head = u"Window "_s + QString::number(i + 1) + u": "_s;
        if (windows[i].days.isEmpty()) {
            return head + u"pick at least one day."_s;
        }
        if (windows[i].startMinute >= windows[i].endMinute) {
            return head + u"end time must be after the start time."_s;
        }
    }
    return std::nullopt;
}

nlohmann::ordered_json windowsJson(const QList<TimeWindow>& windows)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const TimeWindow& window : windows) {
        QList<int> days(window.days.begin(), window.days.end());
        std::sort(days.begin(), days.end());
        nlohmann::ordered_json dayList = nlohmann::ordered_json::array();
        for (const int day : days) {
            dayList.push_back(day);
        }
        out.push_back({{"days", std::move(dayList)},
                       {"startMinute", window.startMinute},
                       {"endMinute", window.endMinute}});
    }
    return out;
}

bool isLinkedIn(const AdCampaignMetrics& campaign)
{
    return campaign.platform == u"linkedin";
}

QString daypartingIntro(const AdCampaignMetrics& campaign)
{
    if (isLinkedIn(campaign)) {
        return u"LinkedIn doesn't support time-of-day scheduling natively. If you want to pause "
               u"overnight on LinkedIn, set a start/end date via Change schedule instead, or I "
               u"can run a manual pause/resume cron for you."_s;
    }
    const QString tail = u" during the windows you set. Useful when traffic is dead overnight or "
                         u"your team only handles inquiries during business hours."_s;
    if (!campaign.name.isEmpty()) {
        return u"I'll only run "_s + adsQuotedName(campaign) + u" on "_s +
               adsLabelOf(campaign.platform) + tail;
    }
    return u"I'll only run your ads on "_s + adsLabelOf(campaign.platform) + tail;
}

QString daypartingSuccess(const AdCampaignMetrics& campaign)
{
    return u"Time windows set on "_s + adsLabelOf(campaign.platform) +
           u" \u2014 I'll only run ads during the times you picked."_s;
}

QString daypartingFailure(const QString& platform)
{
    if (platform == u"meta") {
        return u"Couldn't set the time windows from the campaign view. On Meta these belong on the "
               u"ad set \u2014 open the campaign, pick an ad set, and try again from there."_s;
    }
    if (platform == u"google") {
        return u"Couldn't set the time windows from the campaign view. On Google these belong on "
               u"the ad group \u2014 open the campaign, pick an ad group, and try again from "
               u"there."_s;
    }
    return u"Couldn't set the time windows \u2014 this platform doesn't support time-of-day "
           u"scheduling natively."_s;
}

QString describe(const AdCampaignMetrics& campaign, AdsPlatform platform)
{
    const QString p = platformLabel(platform);
    const AdMetrics& m = campaign.metrics;
    if (m.impressions != 0) {
        QString text = u"Reached "_s + compact(m.impressions) + u" people on "_s + p;
        if (m.clicks > 0) {
            text +=
                u", drew "_s + compact(m.clicks) + u" clicks ("_s + percentOf(m.ctr) + u" CTR)"_s;
        }
        if (m.spend > 0) {
            text += u" and cost "_s + adsMoney(m.spend, m.currency, false);
        }
        return text + u"."_s;
    }
    if (campaign.status) {
        switch (*campaign.status) {
        case CampaignStatus::metaPendingBillingInfo:
            return p +
                   u" paused this \u2014 billing info is missing. Update the card on file in "_s +
                   p + u" Ads Manager and it'll resume."_s;
        case CampaignStatus::metaCampaignPaused:
            return u"Parent campaign is paused on "_s + p +
                   u". This sub-row is fine \u2014 it'll start running again when the parent "
                   u"resumes."_s;
        case CampaignStatus::metaPreapproved:
            return p + u" approved this but it hasn't started running yet. Numbers will start "
                       u"showing once it goes live."_s;
        case CampaignStatus::metaInProcess:
            return u"Still spinning up on "_s + p +
                   u". Give it a few hours \u2014 it'll start serving once setup completes."_s;
        case CampaignStatus::metaWithIssues:
            return p + u" flagged a policy issue. Fix it in Ads Manager before it can keep "
                       u"running."_s;
        case CampaignStatus::linkedInCompleted:
            return u"Finished its run on "_s + p +
                   u" \u2014 wound down on schedule, no further spend expected."_s;
        case CampaignStatus::linkedInCanceled:
            return u"Cancelled on "_s + p +
                   u" before completion. The numbers below are what it managed before being "
                   u"killed."_s;
        default:
            break;
        }
        switch (campaignStatusBucket(campaign.status)) {
        case CampaignStatusBucket::paused:
            return u"This campaign is paused on "_s + p +
                   u" \u2014 nothing reached anyone in the current window. Resume it from "_s + p +
                   u" Ads Manager when you're ready."_s;
        case CampaignStatusBucket::draft:
            return u"This is still a draft on "_s + p + u". Nothing is reaching anyone yet."_s;
        case CampaignStatusBucket::archived:
        case CampaignStatusBucket::deleted:
            return u"This campaign is archived on "_s + p +
                   u". Numbers below are whatever ran before it was put away."_s;
        case CampaignStatusBucket::inReview:
            return p + u" is still reviewing this campaign. It hasn't started spending yet "
                       u"\u2014 once approved, I'll start summarising it here."_s;
        case CampaignStatusBucket::rejected:
            return p + u" rejected this campaign. You'll need to fix the policy issue in "_s + p +
                   u" Ads Manager and resubmit before it can run."_s;
        case CampaignStatusBucket::active:
            return u"Active on "_s + p +
                   u", but no impressions yet in the current window. Either it just went live, "
                   u"the audience hasn't been reached yet, or the numbers haven't synced."_s;
        case CampaignStatusBucket::other:
            break;
        }
    }
    return p + u" hasn't reported any impressions for this campaign in the current window. "
               u"Either it's brand-new, paused, or the numbers haven't synced yet."_s;
}

QList<std::pair<QString, qint64>> dailySums(const QList<AdDailyMetric>& daily, AdsPlatform platform)
{
    QMap<QString, qint64> sums;
    const QString name = adsPlatformName(platform);
    for (const AdDailyMetric& day : daily) {
        if (day.platform == name) {
            sums[day.date] += day.impressions;
        }
    }
    QList<std::pair<QString, qint64>> out;
    for (auto it = sums.constBegin(); it != sums.constEnd(); ++it) {
        out.append({it.key(), it.value()});
    }
    return out;
}

QString chartDateLabel(const QString& date)
{
    const QStringList parts = date.split(u'-');
    if (parts.size() >= 3) {
        return parts[1] + u"/"_s + parts[2];
    }
    return date;
}

QString friendly(const QString& text)
{
    QString out = text;
    out.replace(u'_', u' ');
    return out.toLower();
}

QString budgetLabel(const std::optional<double>& daily, const std::optional<double>& lifetime,
                    const std::optional<QString>& currency)
{
    if (daily && *daily > 0) {
        return adsMoney(*daily, currency) + u"/day"_s;
    }
    if (lifetime && *lifetime > 0) {
        return adsMoney(*lifetime, currency) + u" total"_s;
    }
    return {};
}

QString accountsFailedHeading(int lines)
{
    if (lines == 1) {
        return u"One account didn't respond"_s;
    }
    return QString::number(lines) + u" accounts didn't respond"_s;
}

} // namespace AdsRules

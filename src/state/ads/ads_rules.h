#pragma once

#include "models/ad_campaign_metrics.h"
#include "models/ad_daily_metric.h"
#include "models/ads_platform.h"
#include "models/campaign_status.h"
#include "models/json_object.h"
#include "models/platform_rollup.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>

// The wording, number formats and rules of the ads screens: the overview's synthesis and
// campaigns table, the campaign changes' dialogs and the campaign detail page. Pure functions.
namespace AdsRules {

// The tone of a chip, a figure or an advice; the pages map it to their colours.
enum class Tone { critical, warning, success, info, neutral };

// "Meta", "Google", "LinkedIn", "Snapchat", "YouTube", "Reddit".
[[nodiscard]] QString platformLabel(AdsPlatform platform);
// The platform whose name equals `text` exactly; none otherwise.
[[nodiscard]] std::optional<AdsPlatform> platformNamed(const QString& text);
// The label of the platform named `text`; "Meta" when it names none.
[[nodiscard]] QString platformLabelOf(const QString& text);
// "assets/icons/<brand>.svg" of the platform.
[[nodiscard]] QString platformIcon(AdsPlatform platform);
// Every platform in display order, and whether it is loaded (meta, google, linkedin) or only
// announced.
[[nodiscard]] QList<AdsPlatform> allPlatforms();
[[nodiscard]] bool isLivePlatform(AdsPlatform platform);

// 0 is "0"; from a million "1.2M", from a thousand "1.2K"; below, the whole number.
[[nodiscard]] QString compact(qint64 count);
// A fraction as a percentage with two decimals; exactly 0 is "0%".
[[nodiscard]] QString pct(double fraction);
// A percentage value (1.5 for 1.5 %) with two decimals; exactly 0 is "0%".
[[nodiscard]] QString percentOf(double percent);

[[nodiscard]] QString statusLabel(CampaignStatus status);
// Active success, in review warning, rejected critical, every other bucket neutral.
[[nodiscard]] Tone statusTone(const std::optional<CampaignStatus>& status);
// The tone of a CTR given in percent: 2.5 % and above success, 0.5 % and below warning.
[[nodiscard]] Tone ctrTone(double ctrPercent);

// Nothing delivered in the window and not about to: no impressions, clicks or spend and a status
// outside the active and in-review buckets (no status counts as dormant).
[[nodiscard]] bool isDormant(const AdCampaignMetrics& campaign);
// "Mar 5, 2025" of an ISO-8601 text's own calendar date; "—" when empty or unreadable.
[[nodiscard]] QString formatCreated(const std::optional<QString>& createdAt);
// The tooltip of a locked account: its own reason, else the platform's default.
[[nodiscard]] QString lockReason(const AdCampaignMetrics& campaign);
// The account name, else its id, else empty.
[[nodiscard]] QString accountText(const AdCampaignMetrics& campaign);
// "<name>, <account>, <platform>, <impressions> impressions".
[[nodiscard]] QString rowLabel(const AdCampaignMetrics& campaign);

// The campaigns of the selected platforms (all when none is selected), in their order.
[[nodiscard]] QList<AdCampaignMetrics> filtered(const QList<AdCampaignMetrics>& campaigns,
                                                const QList<AdsPlatform>& selected);
[[nodiscard]] QString sectionLabel(const QList<AdsPlatform>& selected);
[[nodiscard]] QString emptyCampaignsText(const QList<AdsPlatform>& selected);

// The sortable columns of the campaigns table, in column order.
enum class Column { campaign, account, platform, created, impressions, spend, ctr };
// The column's header; the sort keys compare as text (lower case), whole number or decimal.
[[nodiscard]] QString columnLabel(Column column);
// A copy of `rows` sorted by the column, descending or ascending; equal keys keep their order.
[[nodiscard]] QList<AdCampaignMetrics> sortedRows(QList<AdCampaignMetrics> rows, Column column,
                                                  bool descending);

// What the assistant says about the window. Totals are of the accounts that answered.
struct Figures {
    double totalSpend = 0;
    qint64 totalImpressions = 0;
    qint64 totalClicks = 0;
    // By platform name.
    QMap<QString, PlatformRollup> rollups;
    QList<AdCampaignMetrics> campaigns;
};
struct Advisory {
    QString label;
    QString text;
    Tone tone = Tone::info;
    friend bool operator==(const Advisory&, const Advisory&) = default;
};
[[nodiscard]] QStringList observations(const Figures& figures);
[[nodiscard]] QList<Advisory> recommendations(const Figures& figures);

// The screen snapshot of the campaigns list.
[[nodiscard]] JsonObject snapshotItem(const AdCampaignMetrics& campaign);
[[nodiscard]] QString snapshotSummary(const QList<AdCampaignMetrics>& campaigns);
[[nodiscard]] QString emptySnapshotSummary();

// The campaign's page in the platform's own editor, on the hosts given; none for a platform
// without one.
struct EditorHosts {
    QString meta;
    QString google;
    QString linkedin;
};
[[nodiscard]] std::optional<QString> externalEditUrl(const AdCampaignMetrics& campaign,
                                                     const EditorHosts& hosts);
// The body of the delete confirmation.
[[nodiscard]] QString deleteConfirmText(const AdCampaignMetrics& campaign);

// Budget dialog.
// `typed` with every character but digits and "." dropped.
[[nodiscard]] QString amountCharacters(const QString& typed);
// The trimmed text as a number above 0; none otherwise ("1.2.3", "0", "").
[[nodiscard]] std::optional<double> parseAmount(const QString& text);
// The field's prefix: "$" without a code, else the code's symbol, with a blank when it is 4 or
// more characters long.
[[nodiscard]] QString currencyHint(const std::optional<QString>& currency);
[[nodiscard]] QString budgetIntro(const AdCampaignMetrics& campaign);
// "DAILY" or "LIFETIME".
[[nodiscard]] QString budgetSuccess(const AdCampaignMetrics& campaign, const QString& cadence,
                                    double amount);

// Schedule dialog.
[[nodiscard]] QString scheduleIntro(const AdCampaignMetrics& campaign);
// "MMM d, yyyy".
[[nodiscard]] QString displayDate(const QDate& date);
// The first problem with the dates; none when they may be sent.
[[nodiscard]] std::optional<QString> validateSchedule(const std::optional<QDate>& start,
                                                      const std::optional<QDate>& end);
// The end date kept after a new start: emptied when it lies before the start.
[[nodiscard]] std::optional<QDate> endAfterNewStart(const QDate& start,
                                                    const std::optional<QDate>& end);
[[nodiscard]] QString scheduleSuccess(const AdCampaignMetrics& campaign,
                                      const std::optional<QDate>& start,
                                      const std::optional<QDate>& end);

// Time-of-day windows.
struct TimeWindow {
    // 0 Sunday … 6 Saturday.
    QSet<int> days;
    int startMinute = 0;
    int endMinute = 0;
    friend bool operator==(const TimeWindow&, const TimeWindow&) = default;
};
constexpr int kMaxWindows = 8;
[[nodiscard]] TimeWindow firstWindow();
[[nodiscard]] TimeWindow addedWindow();
[[nodiscard]] int minutesOf(int hour, int minute);
// "9:00 AM".
[[nodiscard]] QString timeText(int minutes);
// "Window <n>: …" for the first window with a problem; none when all may be sent.
[[nodiscard]] std::optional<QString> validateWindows(const QList<TimeWindow>& windows);
// [{"days": [sorted], "startMinute", "endMinute"}, …] in the order given.
[[nodiscard]] nlohmann::ordered_json windowsJson(const QList<TimeWindow>& windows);
[[nodiscard]] bool isLinkedIn(const AdCampaignMetrics& campaign);
[[nodiscard]] QString daypartingIntro(const AdCampaignMetrics& campaign);
[[nodiscard]] QString daypartingSuccess(const AdCampaignMetrics& campaign);
[[nodiscard]] QString daypartingFailure(const QString& platform);

// Detail page.
// What the campaign's figures mean, on the page's platform.
[[nodiscard]] QString describe(const AdCampaignMetrics& campaign, AdsPlatform platform);
// The impressions of the platform's rows summed per date, dates ascending.
[[nodiscard]] QList<std::pair<QString, qint64>> dailySums(const QList<AdDailyMetric>& daily,
                                                          AdsPlatform platform);
// "<month>/<day>" of "yyyy-MM-dd"; other texts unchanged.
[[nodiscard]] QString chartDateLabel(const QString& date);
// An objective or goal for reading: underscores as blanks, lower case.
[[nodiscard]] QString friendly(const QString& text);
// "<money>/day", "<money> total" or empty.
[[nodiscard]] QString budgetLabel(const std::optional<double>& daily,
                                  const std::optional<double>& lifetime,
                                  const std::optional<QString>& currency);
// "One account didn't respond" or "<n> accounts didn't respond".
[[nodiscard]] QString accountsFailedHeading(int lines);

} // namespace AdsRules

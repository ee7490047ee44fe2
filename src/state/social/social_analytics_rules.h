#pragma once

#include "models/platform_metric_data.h"
#include "models/social_media_summary.h"
#include "models/time_range.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

// The rules of the social analytics page: the figures' texts, the platform colours, the groups
// of account cards, the follower chart's lines and axes, and the screen snapshot. Pure.
namespace SocialAnalyticsRules {

// The engagement number in its shortest form with at least one decimal, then "%" ("12.0%",
// "4.25%").
[[nodiscard]] QString averageEngagementText(double rate);
// One decimal and "%" ("3.5%" for 3.456).
[[nodiscard]] QString accountEngagementText(double rate);

// The key of the shared icon table: lower-cased, "meta" read as "facebook" and
// "linkedincommunity" as "linkedin".
[[nodiscard]] QString glyphKey(const QString& platform);
// The first character upper-cased, the rest unchanged.
[[nodiscard]] QString groupHeading(const QString& platform);

// The account figures grouped by platform key (exact text), groups in order of first member.
[[nodiscard]] QList<std::pair<QString, QList<PlatformMetricData>>>
platformGroups(const QList<PlatformMetricData>& accounts);

// The charted accounts: at least 2 history points, most latest followers first, at most 8.
[[nodiscard]] QList<PlatformMetricData> chartCandidates(const QList<PlatformMetricData>& accounts);
// The candidate with the most points (the earlier one on a tie); none without candidates.
[[nodiscard]] std::optional<int> referenceIndex(const QList<PlatformMetricData>& candidates);
// 1 for up to 5 points, else points / 5 rounded up.
[[nodiscard]] int bottomLabelStep(int points);
// The largest follower count of any point divided by 4, rounded up; 1 when that is 0.
[[nodiscard]] double gridInterval(const QList<PlatformMetricData>& candidates);
// What the follower chart draws: each line's follower counts in history order, and the top of
// the scale (four grid intervals).
struct ChartFrame {
    QList<QList<double>> lines;
    double top = 4;
};
[[nodiscard]] ChartFrame chartFrame(const QList<PlatformMetricData>& candidates);
// The frame `progress` (0 to 1, clamped) of the way from `from` to `to`, in the shape of `to`:
// a point that `from` lacks starts at that line's last point there, a line it lacks at 0.
[[nodiscard]] ChartFrame blendFrames(const ChartFrame& from, const ChartFrame& to, double progress);
// The left axis: "<n>M", "<n>K" (rounded) or the whole number.
[[nodiscard]] QString axisLabel(double value);
// The bottom axis label of position `value`: the date of point i of the reference history,
// "MMM d" for up to 60 points, "MMM" above; empty outside the history.
[[nodiscard]] QString bottomLabel(double value, const QList<FollowerDataPoint>& reference);

// The snapshot's envelope: "timeRange", the summary's totals when there is one, "platforms".
[[nodiscard]] nlohmann::ordered_json
snapshotEnvelope(TimeRange range, const std::optional<SocialMediaSummary>& summary,
                 const QList<PlatformMetricData>& accounts);
// "<followers> followers, <posts> posts".
[[nodiscard]] std::optional<QString>
snapshotSummary(const std::optional<SocialMediaSummary>& summary);

} // namespace SocialAnalyticsRules

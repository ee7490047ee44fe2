#include "state/social/social_analytics_rules.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace SocialAnalyticsRules {

QString averageEngagementText(double rate)
{
    QString text = QString::number(rate, 'g', 15);
    if (!text.contains(u'.') && !text.contains(u'e')) {
        text += u".0"_s;
    }
    return text + u'%';
}

QString accountEngagementText(double rate)
{
    return QString::number(rate, 'f', 1) + u'%';
}

QString glyphKey(const QString& platform)
{
    const QString key = platform.toLower();
    if (key == u"meta") {
        return u"facebook"_s;
    }
    if (key == u"linkedincommunity") {
        return u"linkedin"_s;
    }
    return key;
}

QString groupHeading(const QString& platform)
{
    if (platform.isEmpty()) {
        return platform;
    }
    return platform.left(1).toUpper() + platform.mid(1);
}

QList<std::pair<QString, QList<PlatformMetricData>>>
platformGroups(const QList<PlatformMetricData>& accounts)
{
    QList<std::pair<QString, QList<PlatformMetricData>>> groups;
    for (const PlatformMetricData& account : accounts) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& group) { return group.first == account.platform; });
        if (it == groups.end()) {
            groups.append({account.platform, {account}});
        } else {
            it->second.append(account);
        }
    }
    return groups;
}

QList<PlatformMetricData> chartCandidates(const QList<PlatformMetricData>& accounts)
{
    QList<PlatformMetricData> candidates;
    for (const PlatformMetricData& account : accounts) {
        if (account.followerHistory.size() >= 2) {
            candidates.append(account);
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PlatformMetricData& a, const PlatformMetricData& b) {
                         return a.followers > b.followers;
                     });
    if (candidates.size() > 8) {
        candidates.resize(8);
    }
    return candidates;
}

std::optional<int> referenceIndex(const QList<PlatformMetricData>& candidates)
{
    std::optional<int> best;
    for (int index = 0; index < candidates.size(); ++index) {
        if (!best || candidates.at(index).followerHistory.size() >
                         candidates.at(*best).followerHistory.size()) {
            best = index;
        }
    }
    return best;
}

int bottomLabelStep(int points)
{
    return points <= 5 ? 1 : (points + 4) / 5;
}

double gridInterval(const QList<PlatformMetricData>& candidates)
{
    qint64 largest = 0;
    for (const PlatformMetricData& account : candidates) {
        for (const FollowerDataPoint& point : account.followerHistory) {
            largest = std::max(largest, point.followers);
        }
    }
    if (largest <= 0) {
        return 1;
    }
    return std::ceil(double(largest) / 4.0);
}

ChartFrame chartFrame(const QList<PlatformMetricData>& candidates)
{
    ChartFrame frame;
    frame.top = gridInterval(candidates) * 4;
    for (const PlatformMetricData& account : candidates) {
        QList<double> line;
        line.reserve(account.followerHistory.size());
        for (const FollowerDataPoint& point : account.followerHistory) {
            line.append(double(point.followers));
        }
        frame.lines.append(std::move(line));
    }
    return frame;
}

ChartFrame blendFrames(const ChartFrame& from, const ChartFrame& to, double progress)
{
    const double t = std::clamp(progress, 0.0, 1.0);
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    ChartFrame out;
    out.top = mix(from.top, to.top);
    for (int i = 0; i < to.lines.size(); ++i) {
        const QList<double>& target = to.lines.at(i);
        const QList<double> start = i < from.lines.size() ? from.lines.at(i) : QList<double>();
        QList<double> line;
        line.reserve(target.size());
        for (int k = 0; k < target.size(); ++k) {
            const double origin =
                k < start.size() ? start.at(k) : (start.isEmpty() ? 0.0 : start.last());
            line.append(mix(origin, target.at(k)));
        }
        out.lines.append(std::move(line));
    }
    return out;
}

QString axisLabel(double value)
{
    const auto whole = qint64(value);
    if (whole >= 1000000) {
        return u"%1M"_s.arg(qint64(std::llround(double(whole) / 1000000.0)));
    }
    if (whole >= 1000) {
        return u"%1K"_s.arg(qint64(std::llround(double(whole) / 1000.0)));
    }
    return QString::number(whole);
}

QString bottomLabel(double value, const QList<FollowerDataPoint>& reference)
{
    const auto i = qint64(value);
    const qsizetype n = reference.size();
    if (i < 0 || i >= n) {
        return {};
    }
    const QDate date = reference.at(i).capturedAt.toLocal().toQDateTime().date();
    return QLocale(QLocale::English).toString(date, n > 60 ? u"MMM"_s : u"MMM d"_s);
}

nlohmann::ordered_json snapshotEnvelope(TimeRange range,
                                        const std::optional<SocialMediaSummary>& summary,
                                        const QList<PlatformMetricData>& accounts)
{
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["timeRange"] = timeRangeLabel(range).toStdString();
    if (summary) {
        envelope["totalFollowers"] = summary->totalFollowers;
        envelope["avgEngagementRate"] = summary->averageEngagementRate;
        envelope["totalPosts"] = summary->totalPosts;
        envelope["totalImpressions"] = summary->totalImpressions;
    }
    nlohmann::ordered_json platforms = nlohmann::ordered_json::array();
    for (const PlatformMetricData& account : accounts) {
        platforms.push_back({{"platform", account.platform.toStdString()},
                             {"account", account.displayName().toStdString()},
                             {"followers", account.followers},
                             {"posts", account.posts},
                             {"impressions", account.impressions},
                             {"engagementRate", account.engagementRate}});
    }
    envelope["platforms"] = std::move(platforms);
    return envelope;
}

std::optional<QString> snapshotSummary(const std::optional<SocialMediaSummary>& summary)
{
    if (!summary) {
        return std::nullopt;
    }
    return u"%1 followers, %2 posts"_s.arg(summary->totalFollowers).arg(summary->totalPosts);
}

} // namespace SocialAnalyticsRules

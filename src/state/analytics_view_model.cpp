#include "state/analytics_view_model.h"

#include "models/account_analytics_record.h"
#include "services/net/repository_conventions.h"
#include "services/rest/analytics/analytics_service.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <map>

namespace {

const QString kAnalyticsViewModelLoadFailed = QStringLiteral("Failed to load social analytics");

double roundedToCents(double value)
{
    return QString::number(value, 'f', 2).toDouble();
}

} // namespace

AnalyticsViewModel::AnalyticsViewModel(QObject* parent)
    : QObject(parent)
    , m_service(std::make_shared<AnalyticsService>())
{
}

AnalyticsViewModel::~AnalyticsViewModel() = default;

void AnalyticsViewModel::loadTabIfNeeded()
{
    if (!m_socialLoaded) {
        AsyncErrors::detach(load());
    }
}

void AnalyticsViewModel::setTimeRange(TimeRange range)
{
    if (range == m_range) {
        return;
    }
    m_range = range;
    m_socialLoaded = false;
    Q_EMIT changed();
    loadTabIfNeeded();
}

QCoro::Task<void> AnalyticsViewModel::refresh()
{
    m_socialLoaded = false;
    co_await load();
}

QCoro::Task<void> AnalyticsViewModel::load()
{
    QPointer self(this);
    const auto service = m_service;
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    const Timestamp start = timeRangeStart(m_range);
    const Timestamp end = Timestamp::now();
    std::optional<Figures> figures;
    QHash<QString, QString> names;
    std::optional<QString> failure;
    try {
        auto records = service->getAccountAnalytics(start, end);
        auto accounts = service->getConnectedAccounts();
        const QList<AccountAnalyticsRecord> loaded = co_await std::move(records);
        names = (co_await std::move(accounts)).namesById;
        consolePrint(lcContent(), QStringLiteral("[AnalyticsVM] Social: ") +
                                      QString::number(loaded.size()) +
                                      QStringLiteral(" records, ") + QString::number(names.size()) +
                                      QStringLiteral(" account names"));
        figures = buildFigures(loaded, names);
    } catch (const std::exception& error) {
        failure = RepositoryConventions::errorText(error);
    }
    if (!self || generation != m_loadGeneration) {
        co_return;
    }
    if (figures) {
        m_accountNames = std::move(names);
        m_summary = figures->summary;
        m_platforms = std::move(figures->platforms);
        m_socialLoaded = true;
    } else {
        m_error = kAnalyticsViewModelLoadFailed;
        consolePrint(lcContent(), QStringLiteral("[AnalyticsVM] Social error: ") + *failure);
    }
    m_loading = false;
    Q_EMIT changed();
}

AnalyticsViewModel::Figures
AnalyticsViewModel::buildFigures(const QList<AccountAnalyticsRecord>& records,
                                 const QHash<QString, QString>& accountNames)
{
    Figures figures;
    if (records.isEmpty()) {
        return figures;
    }
    QList<QString> order;
    QHash<QString, QList<AccountAnalyticsRecord>> groups;
    for (const AccountAnalyticsRecord& record : records) {
        const QString key = record.platform() + QLatin1Char(':') + record.accountId();
        auto found = groups.find(key);
        if (found == groups.end()) {
            order.append(key);
            found = groups.insert(key, {});
        }
        found->append(record);
    }
    double rateSum = 0;
    int rateCount = 0;
    for (const QString& key : order) {
        QList<AccountAnalyticsRecord> group = groups.value(key);
        std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) {
            return a.capturedAt() < b.capturedAt();
        });
        PlatformMetricData row;
        row.platform = group.first().platform();
        row.accountName = accountNameOf(group.first(), accountNames);
        double accountRateSum = 0;
        int accountRateCount = 0;
        for (const AccountAnalyticsRecord& record : group) {
            const qint64 followers = record.followerCount();
            if (followers > 0) {
                const std::optional<Timestamp> at = Timestamp::parseIso8601(record.capturedAt());
                row.followerHistory.append({at.value_or(Timestamp::now()), followers});
                row.followers = followers;
            }
            const qint64 posts = record.postCount();
            if (posts >= 1) {
                row.posts = posts;
            }
            row.impressions += record.wholeMetric("impressions")
                                   .value_or(record.wholeMetric("viewCount").value_or(0));
            const std::optional<double> rate = record.engagementRate();
            if (rate && *rate > 0) {
                accountRateSum += *rate;
                ++accountRateCount;
            }
        }
        row.engagementRate = accountRateCount > 0 ? accountRateSum / accountRateCount : 0;
        rateSum += accountRateSum;
        rateCount += accountRateCount;
        figures.platforms.append(std::move(row));
    }
    std::stable_sort(figures.platforms.begin(), figures.platforms.end(),
                     [](const auto& a, const auto& b) { return a.followers > b.followers; });
    for (const PlatformMetricData& row : figures.platforms) {
        figures.summary.totalFollowers += row.followers;
        figures.summary.totalPosts += row.posts;
        figures.summary.totalImpressions += row.impressions;
    }
    figures.summary.averageEngagementRate = rateCount > 0 ? roundedToCents(rateSum / rateCount) : 0;
    return figures;
}

QString AnalyticsViewModel::accountNameOf(const AccountAnalyticsRecord& record,
                                          const QHash<QString, QString>& accountNames)
{
    if (const auto found = accountNames.constFind(record.accountId());
        found != accountNames.constEnd()) {
        return *found;
    }
    const std::optional<QString> url = record.textMetric("url");
    if (!url || url->isEmpty()) {
        return record.accountId();
    }
    const QUrl parsed(*url, QUrl::StrictMode);
    if (!parsed.isValid()) {
        return record.accountId();
    }
    const QStringList segments =
        parsed.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    static const QRegularExpression kDigitsOnly(QStringLiteral("^\\d+$"));
    if (segments.isEmpty() || kDigitsOnly.match(segments.last()).hasMatch()) {
        return record.accountId();
    }
    return segments.last();
}

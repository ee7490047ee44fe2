#pragma once

#include "models/platform_metric_data.h"
#include "models/social_media_summary.h"
#include "models/time_range.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

class AccountAnalyticsRecord;
class AnalyticsService;

// The figures of the social analytics page for one time range: one row per connected account
// (latest followers and posts, summed impressions, average engagement rate, follower history),
// most followers first, and a summary over all accounts.
//
// Overlapping loads (a range change or a refresh while one runs): the latest load wins. An
// earlier load that ends later writes nothing and leaves isLoading to the latest one. The page
// owns the holder; a load that ends after it is gone touches nothing. UI thread only.
class AnalyticsViewModel final : public QObject {
    Q_OBJECT
public:
    explicit AnalyticsViewModel(QObject* parent = nullptr);
    ~AnalyticsViewModel() override;

    [[nodiscard]] TimeRange range() const { return m_range; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<SocialMediaSummary>& summary() const { return m_summary; }
    [[nodiscard]] const QList<PlatformMetricData>& platforms() const { return m_platforms; }
    [[nodiscard]] bool socialLoaded() const { return m_socialLoaded; }
    [[nodiscard]] const QHash<QString, QString>& accountNames() const { return m_accountNames; }

    // Starts a load (not awaited) unless the figures of the current range are loaded.
    void loadTabIfNeeded();
    // A different range: sets it, clears socialLoaded, notifies, then loadTabIfNeeded(). An
    // equal range does nothing.
    void setTimeRange(TimeRange range);
    // Clears socialLoaded and loads, waiting for the load.
    QCoro::Task<void> refresh();

    // The rows and the summary built from the records (accountNames for the names). Throws
    // JsonReadError for an engagement rate that is text but no number.
    struct Figures {
        SocialMediaSummary summary;
        QList<PlatformMetricData> platforms;
    };
    [[nodiscard]] static Figures buildFigures(const QList<AccountAnalyticsRecord>& records,
                                              const QHash<QString, QString>& accountNames);
    // The account's name, else the last path segment of its "url" metric that is not all
    // digits, else the account id.
    [[nodiscard]] static QString accountNameOf(const AccountAnalyticsRecord& record,
                                               const QHash<QString, QString>& accountNames);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> load();

    std::shared_ptr<AnalyticsService> m_service;
    TimeRange m_range = TimeRange::month;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<SocialMediaSummary> m_summary;
    QList<PlatformMetricData> m_platforms;
    bool m_socialLoaded = false;
    QHash<QString, QString> m_accountNames;
    // Numbers the loads; only the latest one writes its results.
    quint64 m_loadGeneration = 0;
};

#pragma once

#include "models/ad_campaign_metrics.h"
#include "models/ad_daily_metric.h"
#include "models/ad_sets_result.h"
#include "models/ads_platform.h"
#include "models/ads_result.h"
#include "models/ads_time_range.h"
#include "models/platform_rollup.h"
#include "services/rest/analytics/analytics_service.h"
#include "utils/shared_result.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <memory>
#include <optional>

// The ads of the connected ad platforms for one time range: per-platform totals, every campaign
// (most impressions first), the daily rows, the audiences of a campaign and the ads of an
// audience (each loaded once per key and range), and the campaign changes, each followed by a
// reload. Nothing loads until a page asks.
//
// One load runs at a time. A load asked for while one runs (a forced one, a range change, the
// reload after a change) is kept: the running pass then writes nothing, and a new pass for the
// current range follows at once; every caller completes when the last pass has ended. Drill-down
// results are kept only for the range they were asked for. UI thread only.
class AdsViewModel final : public QObject {
    Q_OBJECT
public:
    using MutationResult = AnalyticsService::MutationResult;

    explicit AdsViewModel(QObject* parent = nullptr);
    ~AdsViewModel() override;

    [[nodiscard]] AdsTimeRange range() const { return m_range; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool hasLoaded() const { return m_hasLoaded; }
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] qint64 totalImpressions() const { return m_totalImpressions; }
    [[nodiscard]] qint64 totalClicks() const { return m_totalClicks; }
    [[nodiscard]] double totalSpend() const { return m_totalSpend; }
    // By platform name.
    [[nodiscard]] const QMap<QString, PlatformRollup>& rollups() const { return m_rollups; }
    [[nodiscard]] const QList<AdCampaignMetrics>& campaigns() const { return m_campaigns; }
    [[nodiscard]] const QList<AdDailyMetric>& daily() const { return m_daily; }
    [[nodiscard]] int rangeGeneration() const { return m_rangeGeneration; }
    [[nodiscard]] bool isPending(const QString& actionKey) const;

    // Loads the statistics and daily rows of the range, unless they are loaded and force is not
    // given. See the class comment for a load asked for while one runs.
    QCoro::Task<void> load(bool force = false);
    // A different range: counts a range change, empties the drill-down caches and reloads (not
    // awaited). An equal range does nothing.
    void setRange(AdsTimeRange range);
    [[nodiscard]] std::optional<PlatformRollup> rollupFor(AdsPlatform platform) const;

    // Loads a campaign's audiences once; a cached result is kept until the range changes.
    QCoro::Task<void> loadAdSetsFor(AdsPlatform platform, QString campaignId);
    [[nodiscard]] std::optional<AdSetsResult> adSetsFor(AdsPlatform platform,
                                                        const QString& campaignId) const;
    [[nodiscard]] bool isLoadingAdSets(AdsPlatform platform, const QString& campaignId) const;
    QCoro::Task<void> loadAdsFor(AdsPlatform platform, QString audienceId,
                                 std::optional<QString> campaignId = std::nullopt);
    [[nodiscard]] std::optional<AdsResult> adsFor(AdsPlatform platform,
                                                  const QString& audienceId) const;
    [[nodiscard]] bool isLoadingAds(AdsPlatform platform, const QString& audienceId) const;

    // Campaign changes: refused (false, none) without a request when the ad account id is
    // empty, the change's own precondition fails, or a change of the same campaign (audience for
    // the delivery windows) runs. After an ok answer the figures are reloaded before it returns.
    QCoro::Task<MutationResult> deleteCampaign(QString adAccountId, QString campaignId,
                                               QString platformName);
    QCoro::Task<MutationResult> setCampaignActive(bool active, QString adAccountId,
                                                  QString campaignId, QString platformName);
    // Refused when the amount is not above 0.
    QCoro::Task<MutationResult> setCampaignBudget(QString adAccountId, QString campaignId,
                                                  std::optional<QString> currency,
                                                  QString platformName, QString budgetType,
                                                  double amount);
    // Refused when neither date is given.
    QCoro::Task<MutationResult> setCampaignSchedule(QString adAccountId, QString campaignId,
                                                    std::optional<Timestamp> endDate,
                                                    QString platformName,
                                                    std::optional<Timestamp> startDate);
    // Refused when windows is not a non-empty list.
    QCoro::Task<MutationResult> setDayparting(QString adAccountId, QString audienceId,
                                              QString platformName, nlohmann::ordered_json windows);

    // platform name + ":" + id.
    [[nodiscard]] static QString keyOf(const QString& platformName, const QString& id);

Q_SIGNALS:
    void changed();

private:
    struct Figures;
    QCoro::Task<void> runLoads();
    [[nodiscard]] static QCoro::Task<Figures>
    fetchFigures(std::shared_ptr<AnalyticsService> service, Timestamp start, Timestamp end);
    void apply(Figures figures);
    QCoro::Task<MutationResult> runChange(QString key,
                                          std::function<QCoro::Task<MutationResult>()> call);

    std::shared_ptr<AnalyticsService> m_service;
    AdsTimeRange m_range = AdsTimeRange::last30Days;
    bool m_loading = false;
    bool m_hasLoaded = false;
    bool m_refreshing = false;
    std::optional<QString> m_error;
    qint64 m_totalImpressions = 0;
    qint64 m_totalClicks = 0;
    double m_totalSpend = 0;
    QMap<QString, PlatformRollup> m_rollups;
    QList<AdCampaignMetrics> m_campaigns;
    QList<AdDailyMetric> m_daily;
    QHash<QString, AdSetsResult> m_adSetsCache;
    QHash<QString, AdsResult> m_adsCache;
    // Key -> the range generation the running drill-down was asked for.
    QHash<QString, int> m_loadingAdSets;
    QHash<QString, int> m_loadingAds;
    int m_rangeGeneration = 0;
    QSet<QString> m_pendingActions;
    // Set when a load is asked for while a pass runs; the pass then discards its results.
    bool m_reloadRequested = false;
    // Completed when the running loads (with every follow-up pass) have ended.
    std::optional<SharedResult<void>> m_loadsDone;
};

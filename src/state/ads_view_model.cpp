#include "state/ads_view_model.h"

#include "services/net/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const QString kLoadFailed = QStringLiteral("Could not load your ads right now");
const QString kAdSetsFailed = QStringLiteral("Could not load audiences right now");
const QString kAdsFailed = QStringLiteral("Could not load ads right now");

// A failing request of one platform counts as an empty list; `failures` counts them.
template <class T>
QCoro::Task<QList<T>> orEmpty(QCoro::Task<QList<T>> request, std::shared_ptr<int> failures)
{
    try {
        QList<T> result = co_await std::move(request);
        co_return result;
    } catch (const std::exception&) {
        ++*failures;
        co_return QList<T>();
    }
}

// The account's error prefixed with its display name and ": " when it has one; nothing for an
// absent or empty error.
std::optional<QString> accountError(const std::optional<QString>& displayName,
                                    const std::optional<QString>& error)
{
    if (!error || error->isEmpty()) {
        return std::nullopt;
    }
    if (displayName && !displayName->isEmpty()) {
        return *displayName + QStringLiteral(": ") + *error;
    }
    return *error;
}

} // namespace

struct AdsViewModel::Figures {
    QMap<QString, PlatformRollup> rollups;
    QList<AdCampaignMetrics> campaigns;
    QList<AdDailyMetric> daily;
};

AdsViewModel::AdsViewModel(QObject* parent)
    : QObject(parent)
    , m_service(std::make_shared<AnalyticsService>())
{
}

AdsViewModel::~AdsViewModel() = default;

QString AdsViewModel::keyOf(const QString& platformName, const QString& id)
{
    return platformName + QLatin1Char(':') + id;
}

bool AdsViewModel::isPending(const QString& actionKey) const
{
    return m_pendingActions.contains(actionKey);
}

std::optional<PlatformRollup> AdsViewModel::rollupFor(AdsPlatform platform) const
{
    const auto found = m_rollups.constFind(adsPlatformName(platform));
    if (found == m_rollups.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

void AdsViewModel::setRange(AdsTimeRange range)
{
    if (range == m_range) {
        return;
    }
    m_range = range;
    ++m_rangeGeneration;
    m_adSetsCache.clear();
    m_adsCache.clear();
    AsyncErrors::detach(load(true));
}

QCoro::Task<void> AdsViewModel::load(bool force)
{
    if (m_loading) {
        if (!force) {
            co_return;
        }
        m_reloadRequested = true;
        const SharedResult<void> done = *m_loadsDone;
        co_await done.wait();
        co_return;
    }
    if (m_hasLoaded && !force) {
        co_return;
    }
    co_await runLoads();
}

QCoro::Task<void> AdsViewModel::runLoads()
{
    QPointer self(this);
    const auto service = m_service;
    SharedResult<void> done;
    m_loadsDone = done;
    m_loading = true;
    m_refreshing = m_hasLoaded;
    m_error.reset();
    Q_EMIT changed();
    do {
        m_reloadRequested = false;
        const Timestamp start = adsTimeRangeStart(m_range);
        std::optional<Figures> figures;
        std::optional<QString> failure;
        try {
            figures = co_await fetchFigures(service, start, Timestamp::now());
        } catch (const std::exception& error) {
            failure = RepositoryConventions::errorText(error);
        }
        if (!self) {
            done.complete();
            co_return;
        }
        if (m_reloadRequested) {
            // Asked again meanwhile (a range change, a change's reload): these figures may
            // belong to the old range; the next pass replaces them.
            continue;
        }
        if (figures) {
            apply(std::move(*figures));
            m_error.reset();
        } else {
            consolePrint(lcContent(), QStringLiteral("[AdsVM] load failed: ") + *failure +
                                          QStringLiteral("\n<no stack>"));
            m_error = kLoadFailed;
        }
    } while (m_reloadRequested);
    m_loading = false;
    m_refreshing = false;
    m_loadsDone.reset();
    Q_EMIT changed();
    done.complete();
}

QCoro::Task<AdsViewModel::Figures>
AdsViewModel::fetchFigures(std::shared_ptr<AnalyticsService> service, Timestamp start,
                           Timestamp end)
{
    const QList<AdsPlatform> platforms = statisticsPlatforms();
    const auto statsFailures = std::make_shared<int>(0);
    const auto dailyFailures = std::make_shared<int>(0);
    std::vector<QCoro::Task<QList<AdsAccountStatsResult>>> statsRequests;
    for (const AdsPlatform platform : platforms) {
        statsRequests.push_back(
            orEmpty(service->getAdsStats(start, end, adsPlatformName(platform)), statsFailures));
    }
    QList<QList<AdsAccountStatsResult>> stats;
    for (auto& request : statsRequests) {
        stats.append(co_await std::move(request));
    }
    std::vector<QCoro::Task<QList<AdsAccountDailyResult>>> dailyRequests;
    for (const AdsPlatform platform : platforms) {
        dailyRequests.push_back(orEmpty(
            service->getAdsDailyBreakdown(start, end, adsPlatformName(platform)), dailyFailures));
    }
    QList<QList<AdsAccountDailyResult>> daily;
    for (auto& request : dailyRequests) {
        daily.append(co_await std::move(request));
    }
    // One platform failing reads as a platform without accounts; all of them failing is a
    // failed load, not an empty window.
    if (*statsFailures == int(platforms.size())) {
        throw std::runtime_error("every platform's statistics request failed");
    }

    Figures figures;
    for (int i = 0; i < platforms.size(); ++i) {
        const QString name = adsPlatformName(platforms[i]);
        PlatformRollup rollup{platforms[i]};
        bool answered = false;
        for (const AdsAccountStatsResult& account : stats[i]) {
            if (account.error) {
                continue;
            }
            answered = true;
            if (account.totalStats) {
                rollup.impressions += account.totalStats->impressions;
                rollup.clicks += account.totalStats->clicks;
                rollup.spend += account.totalStats->spend;
            }
            for (AdCampaignMetrics campaign : account.campaigns) {
                campaign.platform = name;
                campaign.adAccountId = account.adAccountId;
                campaign.adAccountName = account.displayName;
                campaign.accountLocked = account.accountLocked;
                campaign.accountLockReason = account.accountLockReason;
                figures.campaigns.append(std::move(campaign));
            }
        }
        if (answered) {
            figures.rollups.insert(name, rollup);
        }
        for (const AdsAccountDailyResult& account : daily[i]) {
            if (account.error) {
                continue;
            }
            for (AdDailyMetric day : account.daily) {
                day.platform = name;
                figures.daily.append(std::move(day));
            }
        }
    }
    std::stable_sort(figures.campaigns.begin(), figures.campaigns.end(),
                     [](const AdCampaignMetrics& a, const AdCampaignMetrics& b) {
                         return a.metrics.impressions > b.metrics.impressions;
                     });
    co_return figures;
}

void AdsViewModel::apply(Figures figures)
{
    m_totalImpressions = 0;
    m_totalClicks = 0;
    m_totalSpend = 0;
    for (const PlatformRollup& rollup : std::as_const(figures.rollups)) {
        m_totalImpressions += rollup.impressions;
        m_totalClicks += rollup.clicks;
        m_totalSpend += rollup.spend;
    }
    m_rollups = std::move(figures.rollups);
    m_campaigns = std::move(figures.campaigns);
    m_daily = std::move(figures.daily);
    m_hasLoaded = true;
}

QCoro::Task<void> AdsViewModel::loadAdSetsFor(AdsPlatform platform, QString campaignId)
{
    const QString name = adsPlatformName(platform);
    const QString key = keyOf(name, campaignId);
    if (isLoadingAdSets(platform, campaignId) || m_adSetsCache.contains(key)) {
        co_return;
    }
    QPointer self(this);
    const auto service = m_service;
    const int generation = m_rangeGeneration;
    m_loadingAdSets.insert(key, generation);
    Q_EMIT changed();
    std::optional<AdSetsResult> result;
    try {
        auto listing = service->listAdSetsForCampaign(name, campaignId, adsTimeRangeStart(m_range),
                                                      Timestamp::now());
        const QList<AdSetsForAccount> accounts = co_await std::move(listing);
        AdSetsResult gathered;
        for (const AdSetsForAccount& account : accounts) {
            gathered.adSets.append(account.adSets);
            if (const auto line = accountError(account.displayName, account.error)) {
                gathered.errors.append(*line);
            }
        }
        result = std::move(gathered);
    } catch (const std::exception& error) {
        consolePrint(lcContent(),
                     QStringLiteral("[AdsVM] loadAdSetsFor ") + key + QStringLiteral(" failed: ") +
                         RepositoryConventions::errorText(error) + QStringLiteral("\n<no stack>"));
        result = AdSetsResult{{}, {kAdSetsFailed}};
    }
    if (!self) {
        co_return;
    }
    if (generation == m_rangeGeneration) {
        m_adSetsCache.insert(key, std::move(*result));
    }
    // A later range may have started its own load of this key meanwhile; that one stays.
    if (m_loadingAdSets.value(key, -1) == generation) {
        m_loadingAdSets.remove(key);
    }
    Q_EMIT changed();
}

std::optional<AdSetsResult> AdsViewModel::adSetsFor(AdsPlatform platform,
                                                    const QString& campaignId) const
{
    const auto found = m_adSetsCache.constFind(keyOf(adsPlatformName(platform), campaignId));
    if (found == m_adSetsCache.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

bool AdsViewModel::isLoadingAdSets(AdsPlatform platform, const QString& campaignId) const
{
    return m_loadingAdSets.value(keyOf(adsPlatformName(platform), campaignId), -1) ==
           m_rangeGeneration;
}

QCoro::Task<void> AdsViewModel::loadAdsFor(AdsPlatform platform, QString audienceId,
                                           std::optional<QString> campaignId)
{
    const QString name = adsPlatformName(platform);
    const QString key = keyOf(name, audienceId);
    if (isLoadingAds(platform, audienceId) || m_adsCache.contains(key)) {
        co_return;
    }
    QPointer self(this);
    const auto service = m_service;
    const int generation = m_rangeGeneration;
    m_loadingAds.insert(key, generation);
    Q_EMIT changed();
    std::optional<AdsResult> result;
    try {
        auto listing = service->listAdsForAudience(name, audienceId, campaignId,
                                                   adsTimeRangeStart(m_range), Timestamp::now());
        const QList<AdsForAccount> accounts = co_await std::move(listing);
        AdsResult gathered;
        for (const AdsForAccount& account : accounts) {
            gathered.ads.append(account.ads);
            if (const auto line = accountError(account.displayName, account.error)) {
                gathered.errors.append(*line);
            }
        }
        result = std::move(gathered);
    } catch (const std::exception& error) {
        consolePrint(lcContent(),
                     QStringLiteral("[AdsVM] loadAdsFor ") + key + QStringLiteral(" failed: ") +
                         RepositoryConventions::errorText(error) + QStringLiteral("\n<no stack>"));
        result = AdsResult{{}, {kAdsFailed}};
    }
    if (!self) {
        co_return;
    }
    if (generation == m_rangeGeneration) {
        m_adsCache.insert(key, std::move(*result));
    }
    if (m_loadingAds.value(key, -1) == generation) {
        m_loadingAds.remove(key);
    }
    Q_EMIT changed();
}

std::optional<AdsResult> AdsViewModel::adsFor(AdsPlatform platform, const QString& audienceId) const
{
    const auto found = m_adsCache.constFind(keyOf(adsPlatformName(platform), audienceId));
    if (found == m_adsCache.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

bool AdsViewModel::isLoadingAds(AdsPlatform platform, const QString& audienceId) const
{
    return m_loadingAds.value(keyOf(adsPlatformName(platform), audienceId), -1) ==
           m_rangeGeneration;
}

QCoro::Task<AdsViewModel::MutationResult>
AdsViewModel::runChange(QString key, std::function<QCoro::Task<MutationResult>()> call)
{
    if (m_pendingActions.contains(key)) {
        co_return MutationResult{};
    }
    QPointer self(this);
    m_pendingActions.insert(key);
    Q_EMIT changed();
    MutationResult result;
    try {
        result = co_await call();
        if (result.ok && self) {
            co_await load(true);
        }
    } catch (...) {
        if (self) {
            m_pendingActions.remove(key);
            Q_EMIT changed();
        }
        throw;
    }
    if (self) {
        m_pendingActions.remove(key);
        Q_EMIT changed();
    }
    co_return result;
}

QCoro::Task<AdsViewModel::MutationResult>
AdsViewModel::deleteCampaign(QString adAccountId, QString campaignId, QString platformName)
{
    if (adAccountId.isEmpty()) {
        co_return MutationResult{};
    }
    const auto service = m_service;
    // Named before it is awaited: the compiler destroys a lambda written inside the awaited
    // expression twice.
    auto change = runChange(keyOf(platformName, campaignId), [=]() {
        return service->deleteCampaign(adAccountId, campaignId, platformName);
    });
    co_return co_await std::move(change);
}

QCoro::Task<AdsViewModel::MutationResult> AdsViewModel::setCampaignActive(bool active,
                                                                          QString adAccountId,
                                                                          QString campaignId,
                                                                          QString platformName)
{
    if (adAccountId.isEmpty()) {
        co_return MutationResult{};
    }
    const auto service = m_service;
    auto change = runChange(keyOf(platformName, campaignId), [=]() {
        return service->setCampaignStatus(adAccountId, campaignId, platformName, active);
    });
    co_return co_await std::move(change);
}

QCoro::Task<AdsViewModel::MutationResult>
AdsViewModel::setCampaignBudget(QString adAccountId, QString campaignId,
                                std::optional<QString> currency, QString platformName,
                                QString budgetType, double amount)
{
    if (adAccountId.isEmpty() || !(amount > 0)) {
        co_return MutationResult{};
    }
    const auto service = m_service;
    AnalyticsService::BudgetChange budget{adAccountId, campaignId, platformName,
                                          budgetType,  amount,     currency};
    auto change = runChange(keyOf(platformName, campaignId),
                            [=]() { return service->setCampaignBudget(budget); });
    co_return co_await std::move(change);
}

QCoro::Task<AdsViewModel::MutationResult>
AdsViewModel::setCampaignSchedule(QString adAccountId, QString campaignId,
                                  std::optional<Timestamp> endDate, QString platformName,
                                  std::optional<Timestamp> startDate)
{
    if (adAccountId.isEmpty() || (!startDate && !endDate)) {
        co_return MutationResult{};
    }
    const auto service = m_service;
    auto change = runChange(keyOf(platformName, campaignId), [=]() {
        return service->setCampaignSchedule(adAccountId, campaignId, platformName, startDate,
                                            endDate);
    });
    co_return co_await std::move(change);
}

QCoro::Task<AdsViewModel::MutationResult>
AdsViewModel::setDayparting(QString adAccountId, QString audienceId, QString platformName,
                            nlohmann::ordered_json windows)
{
    if (adAccountId.isEmpty() || !windows.is_array() || windows.empty()) {
        co_return MutationResult{};
    }
    const auto service = m_service;
    auto shared = std::make_shared<const nlohmann::ordered_json>(std::move(windows));
    auto change = runChange(keyOf(platformName, audienceId), [=]() {
        return service->setDayparting(adAccountId, audienceId, platformName, *shared);
    });
    co_return co_await std::move(change);
}

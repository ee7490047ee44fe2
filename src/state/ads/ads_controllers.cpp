#include "state/ads/ads_controllers.h"

#include "state/ads_view_model.h"
#include "utils/async_errors.h"
#include "utils/timestamp.h"

#include <QDateTime>
#include <QTime>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

QString adsAccountId(const AdCampaignMetrics& campaign)
{
    return campaign.adAccountId.value_or(QString());
}

AdsNotice adsAnswered(const AdsViewModel::MutationResult& result, const QString& success,
                      const QString& fallback)
{
    if (result.ok) {
        return AdsNotice::success(success);
    }
    return AdsNotice::error(result.reason && !result.reason->isEmpty() ? *result.reason : fallback);
}

std::optional<Timestamp> adsTimestampOf(const std::optional<QDate>& date)
{
    if (!date) {
        return std::nullopt;
    }
    return Timestamp::fromQDateTime(QDateTime(*date, QTime(12, 0)));
}

} // namespace

std::optional<AdsNotice> AdsChanges::missingAccount(const AdCampaignMetrics& campaign,
                                                    const QString& action)
{
    if (!adsAccountId(campaign).isEmpty()) {
        return std::nullopt;
    }
    const QString what = action == u"delete"   ? u"delete this"_s
                         : action == u"pause"  ? u"pause this"_s
                         : action == u"resume" ? u"resume this"_s
                                               : action;
    return AdsNotice::error(u"I can't "_s + what +
                            u" \u2014 the ad account context didn't come through."_s);
}

QCoro::Task<AdsNotice> AdsChanges::setActive(AdCampaignMetrics campaign, bool active)
{
    if (auto missing = missingAccount(campaign, active ? u"resume"_s : u"pause"_s)) {
        co_return *missing;
    }
    if (!m_ads) {
        co_return AdsNotice::none();
    }
    auto change =
        m_ads->setCampaignActive(active, adsAccountId(campaign), campaign.id, campaign.platform);
    const auto result = co_await std::move(change);
    if (active) {
        co_return adsAnswered(result, u"Live again on "_s + campaign.platform + u"."_s,
                              u"Couldn't resume this campaign. Try again in a moment."_s);
    }
    co_return adsAnswered(result, u"Paused on "_s + campaign.platform + u"."_s,
                          u"Couldn't pause this campaign. Try again in a moment."_s);
}

QCoro::Task<AdsNotice> AdsChanges::remove(AdCampaignMetrics campaign)
{
    if (auto missing = missingAccount(campaign, u"delete"_s)) {
        co_return *missing;
    }
    if (!m_ads) {
        co_return AdsNotice::none();
    }
    auto change = m_ads->deleteCampaign(adsAccountId(campaign), campaign.id, campaign.platform);
    const auto result = co_await std::move(change);
    co_return adsAnswered(result, u"Deleted. The platform keeps a soft-archive copy."_s,
                          u"Couldn't delete this campaign. Try again in a moment."_s);
}

QCoro::Task<AdsNotice> AdsChanges::setBudget(AdCampaignMetrics campaign, QString cadence,
                                             double amount)
{
    if (auto missing = missingAccount(campaign, u"update the budget"_s)) {
        co_return *missing;
    }
    if (!m_ads) {
        co_return AdsNotice::none();
    }
    auto change =
        m_ads->setCampaignBudget(adsAccountId(campaign), campaign.id, campaign.metrics.currency,
                                 campaign.platform, cadence, amount);
    const auto result = co_await std::move(change);
    co_return adsAnswered(result, AdsRules::budgetSuccess(campaign, cadence, amount),
                          u"Couldn't update the budget. Try again in a moment."_s);
}

QCoro::Task<AdsNotice> AdsChanges::setSchedule(AdCampaignMetrics campaign,
                                               std::optional<QDate> start, std::optional<QDate> end)
{
    if (auto missing = missingAccount(campaign, u"change the schedule"_s)) {
        co_return *missing;
    }
    if (!m_ads) {
        co_return AdsNotice::none();
    }
    auto change =
        m_ads->setCampaignSchedule(adsAccountId(campaign), campaign.id, adsTimestampOf(end),
                                   campaign.platform, adsTimestampOf(start));
    const auto result = co_await std::move(change);
    co_return adsAnswered(result, AdsRules::scheduleSuccess(campaign, start, end),
                          u"Couldn't change the schedule. Try again in a moment."_s);
}

QCoro::Task<AdsNotice> AdsChanges::setWindows(AdCampaignMetrics campaign,
                                              QList<AdsRules::TimeWindow> windows)
{
    if (auto missing = missingAccount(campaign, u"set the dayparting"_s)) {
        co_return *missing;
    }
    if (!m_ads) {
        co_return AdsNotice::none();
    }
    auto change = m_ads->setDayparting(adsAccountId(campaign), campaign.id, campaign.platform,
                                       AdsRules::windowsJson(windows));
    const auto result = co_await std::move(change);
    co_return adsAnswered(result, AdsRules::daypartingSuccess(campaign),
                          AdsRules::daypartingFailure(campaign.platform));
}

AdsPageController::AdsPageController(AdsViewModel& ads, std::function<bool()> canManage,
                                     QObject* parent)
    : QObject(parent)
    , m_ads(&ads)
    , m_canManage(std::move(canManage))
    , m_changes(ads)
{
    connect(&ads, &AdsViewModel::changed, this, &AdsPageController::changed);
}

AdsPageController::~AdsPageController() = default;

AdsPageController::Phase AdsPageController::phase() const
{
    return m_ads && m_ads->isLoading() && !m_ads->hasLoaded() ? Phase::firstLoad : Phase::content;
}

bool AdsPageController::isLoading() const
{
    return m_ads && m_ads->isLoading();
}

bool AdsPageController::isRefreshing() const
{
    return m_ads && m_ads->isRefreshing();
}

std::optional<QString> AdsPageController::error() const
{
    return m_ads ? m_ads->error() : std::nullopt;
}

AdsTimeRange AdsPageController::range() const
{
    return m_ads ? m_ads->range() : AdsTimeRange::last30Days;
}

AdsRules::Figures AdsPageController::figures() const
{
    if (!m_ads) {
        return {};
    }
    return {m_ads->totalSpend(), m_ads->totalImpressions(), m_ads->totalClicks(), m_ads->rollups(),
            m_ads->campaigns()};
}

QStringList AdsPageController::observations() const
{
    return AdsRules::observations(figures());
}

QList<AdsRules::Advisory> AdsPageController::recommendations() const
{
    return AdsRules::recommendations(figures());
}

QList<AdCampaignMetrics> AdsPageController::allCampaigns() const
{
    return m_ads ? m_ads->campaigns() : QList<AdCampaignMetrics>();
}

QList<AdCampaignMetrics> AdsPageController::rows() const
{
    QList<AdCampaignMetrics> shown = AdsRules::filtered(allCampaigns(), m_selected);
    if (!m_sort) {
        return shown;
    }
    return AdsRules::sortedRows(std::move(shown), m_sort->column, m_sort->descending);
}

void AdsPageController::togglePlatform(AdsPlatform platform)
{
    if (!AdsRules::isLivePlatform(platform)) {
        return;
    }
    if (!m_selected.removeOne(platform)) {
        m_selected.append(platform);
    }
    Q_EMIT changed();
}

void AdsPageController::clearPlatforms()
{
    if (m_selected.isEmpty()) {
        return;
    }
    m_selected.clear();
    Q_EMIT changed();
}

void AdsPageController::tapColumn(AdsRules::Column column)
{
    if (!m_sort || m_sort->column != column) {
        m_sort = Sort{column, true};
    } else if (m_sort->descending) {
        m_sort = Sort{column, false};
    } else {
        m_sort.reset();
    }
    Q_EMIT changed();
}

QCoro::Task<void> AdsPageController::open()
{
    if (!m_ads) {
        co_return;
    }
    auto loading = m_ads->load(false);
    co_await std::move(loading);
}

QCoro::Task<void> AdsPageController::reload()
{
    if (!m_ads) {
        co_return;
    }
    auto loading = m_ads->load(true);
    co_await std::move(loading);
}

void AdsPageController::chooseRange(AdsTimeRange range)
{
    if (!m_ads || m_ads->isRefreshing()) {
        return;
    }
    m_ads->setRange(range);
}

AdDetailController::AdDetailController(AdsViewModel* ads, QString platformText, QString campaignId,
                                       std::optional<AdCampaignMetrics> handedOver, QObject* parent)
    : QObject(parent)
    , m_ads(ads)
    , m_platformText(std::move(platformText))
    , m_campaignId(std::move(campaignId))
    , m_platform(AdsRules::platformNamed(m_platformText).value_or(AdsPlatform::meta))
    , m_handedOver(std::move(handedOver))
{
    if (ads) {
        connect(ads, &AdsViewModel::changed, this, [this] {
            fetchMissing();
            Q_EMIT changed();
        });
    }
}

AdDetailController::~AdDetailController() = default;

std::optional<AdCampaignMetrics> AdDetailController::campaign() const
{
    if (m_handedOver) {
        return m_handedOver;
    }
    if (!m_ads || !m_ads->hasLoaded()) {
        return std::nullopt;
    }
    for (const AdCampaignMetrics& campaign : m_ads->campaigns()) {
        if (campaign.id == m_campaignId && campaign.platform == m_platformText) {
            return campaign;
        }
    }
    return std::nullopt;
}

AdDetailController::Phase AdDetailController::phase() const
{
    if (m_handedOver) {
        return Phase::content;
    }
    if (!m_ads) {
        return Phase::notFound;
    }
    if (!m_ads->hasLoaded()) {
        // A failed first load shows its error with a retry instead of loading for ever.
        return m_ads->error() && !m_ads->isLoading() ? Phase::error : Phase::loading;
    }
    return campaign() ? Phase::content : Phase::notFound;
}

QString AdDetailController::title() const
{
    switch (phase()) {
    case Phase::loading:
        return u"Loading\u2026"_s;
    case Phase::content: {
        const QString name = campaign()->name;
        return name.isEmpty() ? u"Campaign"_s : name;
    }
    default:
        return u"Campaign"_s;
    }
}

QString AdDetailController::errorText() const
{
    return m_ads && m_ads->error() ? *m_ads->error() : QString();
}

QList<std::pair<QString, qint64>> AdDetailController::dailySums() const
{
    return m_ads ? AdsRules::dailySums(m_ads->daily(), m_platform)
                 : QList<std::pair<QString, qint64>>();
}

bool AdDetailController::isLoading() const
{
    return m_ads && m_ads->isLoading();
}

void AdDetailController::open()
{
    m_opened = true;
    if (m_ads && !m_handedOver) {
        AsyncErrors::detach(m_ads->load(false));
    }
    fetchMissing();
}

void AdDetailController::retry()
{
    if (m_ads) {
        AsyncErrors::detach(m_ads->load(true));
    }
}

void AdDetailController::toggleAdSet(const QString& adSetId)
{
    if (!m_expanded.remove(adSetId)) {
        m_expanded.insert(adSetId);
    }
    fetchMissing();
    Q_EMIT changed();
}

void AdDetailController::fetchMissing()
{
    if (!m_opened || !m_ads) {
        return;
    }
    const auto shown = campaign();
    if (!shown) {
        return;
    }
    if (!m_ads->adSetsFor(m_platform, shown->id) &&
        !m_ads->isLoadingAdSets(m_platform, shown->id)) {
        AsyncErrors::detach(m_ads->loadAdSetsFor(m_platform, shown->id));
    }
    for (const QString& adSetId : std::as_const(m_expanded)) {
        if (!m_ads->adsFor(m_platform, adSetId) && !m_ads->isLoadingAds(m_platform, adSetId)) {
            AsyncErrors::detach(m_ads->loadAdsFor(m_platform, adSetId, shown->id));
        }
    }
}

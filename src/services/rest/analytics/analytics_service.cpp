#include "services/rest/analytics/analytics_service.h"

#include "services/net/dio_client.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "services/rest/analytics/translate_ads_mutation_error.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;
using MutationResult = AnalyticsService::MutationResult;

constexpr RestCall::Origin kAnalyticsService{lcContent, "AnalyticsService"};

RestCall::FailureLine analyticsFailure(const QString& operation)
{
    return kAnalyticsService.line(operation + QStringLiteral(" error: "), RestCall::namedText);
}

Json dateBody(const Timestamp& start, const Timestamp& end)
{
    return Json{{"startDate", JsonWrite::text(AnalyticsService::dayText(start))},
                {"endDate", JsonWrite::text(AnalyticsService::dayText(end))}};
}

bool successTrue(const Json& body)
{
    return body.is_object() && JsonRead::trueOnlyFlag(body, "success");
}

// The reply's "data" list: null when the reply has no body or no "data"; a "data" that is not a
// list fails the call.
const Json* dataList(const Json& body)
{
    const Json* data = body.is_object() ? JsonRead::find(body, "data") : nullptr;
    if (!data || data->is_null()) {
        return nullptr;
    }
    if (!data->is_array()) {
        throw std::runtime_error("data is not a list");
    }
    return data;
}

// The "data" list of a reply whose "success" is true; null otherwise.
const Json* successList(const Json& body)
{
    return successTrue(body) ? dataList(body) : nullptr;
}

// Each element of the list as a record: an element that is not a map fails the call.
template <class T, class Read> QList<T> readEvery(const Json* list, Read read)
{
    QList<T> results;
    if (!list) {
        return results;
    }
    for (const Json& element : *list) {
        if (!element.is_object()) {
            throw std::runtime_error("an element of data is not a map");
        }
        results.append(read(element));
    }
    return results;
}

// The elements of the list that are maps, as records; the others are passed over.
template <class T> QList<T> readEach(const Json* list, const QString& platform)
{
    QList<T> results;
    if (!list) {
        return results;
    }
    for (const Json& element : *list) {
        if (element.is_object()) {
            results.append(T::fromJson(element, platform));
        }
    }
    return results;
}

QString campaignPath(const QString& campaignId)
{
    return QStringLiteral("/ads-management/campaigns/") +
           RepositoryConventions::pathSegment(campaignId);
}

// A change of an ad setting: its success flag, or the failure translated for the user. The
// request is built inside the call, so that an id it refuses is reported the same way.
template <class Source>
QCoro::Task<MutationResult> mutate(Source request, QString platform, QString operation)
{
    return RestCall::recover(
        RestCall::json(analyticsFailure(operation), std::move(request),
                       [](const Json& body) {
                           return MutationResult{successTrue(body), std::nullopt};
                       }),
        [platform](const std::exception& error) {
            return MutationResult{false, translateAdsMutationError(error, platform)};
        });
}

} // namespace

QString AnalyticsService::dayText(const Timestamp& time)
{
    return time.toLocal().toQDateTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QCoro::Task<QList<AccountAnalyticsRecord>> AnalyticsService::getAccountAnalytics(Timestamp start,
                                                                                 Timestamp end)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/analytics"));
    request.query = {{QStringLiteral("analyticsType"), QStringLiteral("ACCOUNT")},
                     {QStringLiteral("startDate"), dayText(start)},
                     {QStringLiteral("endDate"), dayText(end)}};
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    co_return readEvery<AccountAnalyticsRecord>(dataList(response.data()), [](const Json& element) {
        return AccountAnalyticsRecord::fromJson(element);
    });
}

QCoro::Task<ConnectedSocialAccounts> AnalyticsService::getConnectedAccounts()
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/user/social-media-accounts"));
    request.query = {{QStringLiteral("category"), QStringLiteral("SOCIAL")}};
    return RestCall::orElse(
        RestCall::json(analyticsFailure(QStringLiteral("getConnectedAccounts")), std::move(request),
                       [](const Json& body) {
                           ConnectedSocialAccounts accounts;
                           if (!body.is_object() ||
                               JsonRead::lenientText(body, "status") != QStringLiteral("success")) {
                               return accounts;
                           }
                           const Json* data = JsonRead::find(body, "data");
                           if (!data || data->is_null()) {
                               return accounts;
                           }
                           if (!data->is_object()) {
                               throw std::runtime_error("data is not a map");
                           }
                           const Json* list = JsonRead::find(*data, "accounts");
                           if (list && !list->is_array()) {
                               throw std::runtime_error("data.accounts is not a list");
                           }
                           JsonRead::forEachObject(*data, "accounts", [&](const Json& account) {
                               if (JsonRead::lenientText(account, "accountStatus")
                                       .value_or(QString())
                                       .toUpper() != QStringLiteral("ACTIVE")) {
                                   return;
                               }
                               if (const auto platform =
                                       JsonRead::lenientText(account, "platform")) {
                                   if (!platform->isEmpty()) {
                                       accounts.platforms.insert(platform->toLower());
                                   }
                               }
                               const auto id = JsonRead::lenientText(account, "platformUserId");
                               const auto name = JsonRead::lenientText(account, "displayName");
                               if (id && name && !id->isEmpty() && !name->isEmpty()) {
                                   accounts.namesById.insert(*id, *name);
                               }
                           });
                           return accounts;
                       }),
        ConnectedSocialAccounts());
}

QCoro::Task<std::optional<MessagingSummary>> AnalyticsService::getMessagingSummary()
{
    return RestCall::orElse(
        RestCall::json(analyticsFailure(QStringLiteral("getMessagingSummary")),
                       HttpRequest::get(QStringLiteral("/broadcast/messaging-summary")),
                       [](const Json& body) -> std::optional<MessagingSummary> {
                           if (body.is_null()) {
                               return std::nullopt;
                           }
                           JsonRead::requireObject(body);
                           return MessagingSummary::fromJson(body);
                       }),
        std::nullopt);
}

QCoro::Task<QSet<QString>> AnalyticsService::getConnectedPlatforms()
{
    ConnectedSocialAccounts accounts = co_await getConnectedAccounts();
    co_return std::move(accounts.platforms);
}

QCoro::Task<QList<AdsAccountStatsResult>>
AnalyticsService::getAdsStats(Timestamp start, Timestamp end, QString platform)
{
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/ads-analytics/stats"), dateBody(start, end));
    request.query = {{QStringLiteral("platform"), platform}};
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    co_return readEvery<AdsAccountStatsResult>(
        successList(response.data()), [&platform](const Json& element) {
            return AdsAccountStatsResult::fromJson(element, platform);
        });
}

QCoro::Task<QList<AdsAccountDailyResult>>
AnalyticsService::getAdsDailyBreakdown(Timestamp start, Timestamp end, QString platform)
{
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/ads-analytics/daily"), dateBody(start, end));
    request.query = {{QStringLiteral("platform"), platform}};
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    co_return readEvery<AdsAccountDailyResult>(
        successList(response.data()), [&platform](const Json& element) {
            return AdsAccountDailyResult::fromJson(element, platform);
        });
}

QCoro::Task<QList<AdSetsForAccount>> AnalyticsService::listAdSetsForCampaign(QString platform,
                                                                             QString campaignId,
                                                                             Timestamp start,
                                                                             Timestamp end)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/ads-management/adsets"));
    request.query = {{QStringLiteral("platform"), platform},
                     {QStringLiteral("campaignId"), campaignId},
                     {QStringLiteral("startDate"), dayText(start)},
                     {QStringLiteral("endDate"), dayText(end)}};
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    co_return readEach<AdSetsForAccount>(successList(response.data()), platform);
}

QCoro::Task<QList<AdsForAccount>>
AnalyticsService::listAdsForAudience(QString platform, QString adSetId,
                                     std::optional<QString> campaignId, Timestamp start,
                                     Timestamp end)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/ads-management/ads"));
    request.query = {{QStringLiteral("platform"), platform}, {QStringLiteral("adSetId"), adSetId}};
    if (campaignId && !campaignId->isEmpty()) {
        request.query.append({QStringLiteral("campaignId"), *campaignId});
    }
    request.query.append({QStringLiteral("startDate"), dayText(start)});
    request.query.append({QStringLiteral("endDate"), dayText(end)});
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    co_return readEach<AdsForAccount>(successList(response.data()), platform);
}

QCoro::Task<MutationResult> AnalyticsService::deleteCampaign(QString adAccountId,
                                                             QString campaignId, QString platform)
{
    return mutate(
        [campaignId, platform, adAccountId] {
            HttpRequest request = HttpRequest::del(campaignPath(campaignId));
            request.query = {{QStringLiteral("platform"), platform},
                             {QStringLiteral("adAccountId"), adAccountId}};
            return request;
        },
        platform, QStringLiteral("deleteCampaign"));
}

QCoro::Task<MutationResult> AnalyticsService::setCampaignStatus(QString adAccountId,
                                                                QString campaignId,
                                                                QString platform, bool active)
{
    const Json body{{"platform", JsonWrite::text(platform)},
                    {"adAccountId", JsonWrite::text(adAccountId)},
                    {"status", active ? "ACTIVE" : "PAUSED"}};
    auto changing =
        mutate([body, campaignId] { return HttpRequest::put(campaignPath(campaignId), body); },
               platform, QStringLiteral("setCampaignStatus"));
    co_return co_await std::move(changing);
}

QCoro::Task<MutationResult> AnalyticsService::setCampaignBudget(BudgetChange change)
{
    Json budget{{"amount", change.amount}, {"type", JsonWrite::text(change.budgetType.toUpper())}};
    if (change.currency && change.currency->size() == 3) {
        budget["currency"] = JsonWrite::text(change.currency->toUpper());
    }
    const Json body{{"platform", JsonWrite::text(change.platform)},
                    {"adAccountId", JsonWrite::text(change.adAccountId)},
                    {"budget", std::move(budget)}};
    auto changing = mutate(
        [body, campaignId = change.campaignId] {
            return HttpRequest::put(campaignPath(campaignId), body);
        },
        change.platform, QStringLiteral("setCampaignBudget"));
    co_return co_await std::move(changing);
}

QCoro::Task<MutationResult>
AnalyticsService::setCampaignSchedule(QString adAccountId, QString campaignId, QString platform,
                                      std::optional<Timestamp> startDate,
                                      std::optional<Timestamp> endDate)
{
    if (!startDate && !endDate) {
        co_return MutationResult{};
    }
    Json schedule = Json::object();
    if (startDate) {
        schedule["startDate"] = JsonWrite::text(dayText(*startDate));
    }
    if (endDate) {
        schedule["endDate"] = JsonWrite::text(dayText(*endDate));
    }
    const Json body{{"platform", JsonWrite::text(platform)},
                    {"adAccountId", JsonWrite::text(adAccountId)},
                    {"schedule", std::move(schedule)}};
    auto changing =
        mutate([body, campaignId] { return HttpRequest::put(campaignPath(campaignId), body); },
               platform, QStringLiteral("setCampaignSchedule"));
    co_return co_await std::move(changing);
}

QCoro::Task<MutationResult> AnalyticsService::setDayparting(QString adAccountId, QString audienceId,
                                                            QString platform, Json windows)
{
    if (!windows.is_array() || windows.empty()) {
        co_return MutationResult{};
    }
    const Json body{{"platform", JsonWrite::text(platform)},
                    {"adAccountId", JsonWrite::text(adAccountId)},
                    {"dayparting", Json{{"timezone", "USER"}, {"windows", std::move(windows)}}}};
    auto changing = mutate(
        [body, audienceId] {
            return HttpRequest::put(QStringLiteral("/ads-management/audiences/") +
                                        RepositoryConventions::pathSegment(audienceId) +
                                        QStringLiteral("/dayparting"),
                                    body);
        },
        platform, QStringLiteral("setDayparting"));
    co_return co_await std::move(changing);
}

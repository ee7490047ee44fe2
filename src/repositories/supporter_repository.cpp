#include "repositories/supporter_repository.h"

#include "models/update_supporter_status_request.h"
#include "services/net/dio_client.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kSupporterRepository{lcPeople, "SupporterRepository"};

// Sends the request that build makes and reads the reply body with read; builds, sends and
// reads inside one failure handling, which logs and rethrows.
template <class T>
QCoro::Task<T> exchange(QString failure, std::function<HttpRequest()> build,
                        std::function<T(const Json& body)> read)
{
    return RestCall::json(kSupporterRepository.repository(failure), std::move(build),
                          std::move(read));
}

// The record under "data" of a success reply; none when the reply is not a success.
template <class T> std::optional<T> recordOf(const Json& body)
{
    const std::optional<Json> data = Conventions::statusEnvelope(body);
    if (!data) {
        return std::nullopt;
    }
    Conventions::requireObject(*data, "data");
    return T::fromJson(*data);
}

bool succeeded(const Json& body)
{
    return Conventions::statusEnvelope(body).has_value();
}

Json tagsBody(const QStringList& supporterIds, const QStringList& tags)
{
    Json body = Json::object();
    body["supporterIds"] = JsonWrite::textList(supporterIds);
    body["tags"] = JsonWrite::textList(tags);
    return body;
}

QString supporterPath(const QString& id, const char* rest)
{
    return QStringLiteral("/supporters/") + Conventions::pathSegment(id) + QLatin1String(rest);
}

QList<JsonObject> leadersOf(const Json& body)
{
    const std::optional<Json> data = Conventions::statusEnvelope(body);
    if (!data || data->is_null()) {
        return {};
    }
    const Json* list = nullptr;
    if (data->is_array()) {
        list = &*data;
    } else if (const Json* leaders = JsonRead::find(*data, "leaders");
               leaders && leaders->is_array()) {
        list = leaders;
    }
    QList<JsonObject> entries;
    if (!list) {
        return entries;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        Conventions::requireObject(entry,
                                   QStringLiteral("leaders[%1]").arg(i).toUtf8().constData());
        entries.append(JsonObject(entry));
    }
    return entries;
}

} // namespace

QCoro::Task<PaginatedResponse<EnrichedSupporter>>
SupporterRepository::getSupporters(std::optional<PaginationParams> request,
                                   std::optional<SupportLevel> level,
                                   std::optional<QStringList> tags)
{
    const PaginationParams page = request.value_or(PaginationParams{});
    return exchange<PaginatedResponse<EnrichedSupporter>>(
        QStringLiteral("Failed to get supporters"),
        [page, level, tags] {
            HttpRequest get = HttpRequest::get(QStringLiteral("/supporters"));
            get.query = Conventions::pageQuery(page);
            if (level) {
                get.query.append({QStringLiteral("supportLevel"), supportLevelWire(*level)});
            }
            if (tags && !tags->isEmpty()) {
                get.query.append({QStringLiteral("tags"), tags->join(u',')});
            }
            return get;
        },
        [page](const Json& body) {
            const std::optional<Json> data = Conventions::statusEnvelope(body);
            if (!data) {
                return Conventions::emptyPage<EnrichedSupporter>(page);
            }
            return Conventions::directPage<EnrichedSupporter>(*data);
        });
}

QCoro::Task<QStringList> SupporterRepository::getAllTags()
{
    return exchange<QStringList>(
        QStringLiteral("Failed to get all tags"),
        [] { return HttpRequest::get(QStringLiteral("/supporters/tags")); },
        [](const Json& body) {
            const std::optional<Json> data = Conventions::statusEnvelope(body);
            return data ? JsonRead::textList(*data, "tags") : QStringList();
        });
}

QCoro::Task<bool> SupporterRepository::addTags(QStringList supporterIds, QStringList tags)
{
    return exchange<bool>(
        QStringLiteral("Failed to add tags"),
        [supporterIds, tags] {
            return HttpRequest::post(QStringLiteral("/supporters/tags/add"),
                                     tagsBody(supporterIds, tags));
        },
        succeeded);
}

QCoro::Task<bool> SupporterRepository::removeTags(QStringList supporterIds, QStringList tags)
{
    return exchange<bool>(
        QStringLiteral("Failed to remove tags"),
        [supporterIds, tags] {
            return HttpRequest::post(QStringLiteral("/supporters/tags/remove"),
                                     tagsBody(supporterIds, tags));
        },
        succeeded);
}

QCoro::Task<std::optional<JsonObject>> SupporterRepository::updateSupporterStatus(QString id)
{
    return exchange<std::optional<JsonObject>>(
        QStringLiteral("Failed to update supporter status"),
        [id] {
            return HttpRequest::put(
                supporterPath(id, "/status"),
                UpdateSupporterStatusRequest(SupporterStatus::terminated).toJson());
        },
        [](const Json& body) -> std::optional<JsonObject> {
            const std::optional<Json> data = Conventions::statusEnvelope(body);
            if (!data || data->is_null()) {
                return std::nullopt;
            }
            Conventions::requireObject(*data, "data");
            return JsonObject(*data);
        });
}

QCoro::Task<std::optional<SupporterRelationship>>
SupporterRepository::updateSupporterRelationship(QString id, JsonObject changes)
{
    return exchange<std::optional<SupporterRelationship>>(
        QStringLiteral("Failed to update supporter relationship"),
        [id, changes] {
            return HttpRequest::put(supporterPath(id, "/relationship"), changes.json());
        },
        recordOf<SupporterRelationship>);
}

QCoro::Task<std::optional<SupporterRelationship>> SupporterRepository::withdrawSupport(QString id)
{
    return exchange<std::optional<SupporterRelationship>>(
        QStringLiteral("Failed to withdraw support"),
        [id] { return HttpRequest::del(supporterPath(id, "/relationship")); },
        recordOf<SupporterRelationship>);
}

QCoro::Task<std::optional<SupporterRelationship>>
SupporterRepository::confirmSupport(ConfirmSupportRequest request)
{
    return exchange<std::optional<SupporterRelationship>>(
        QStringLiteral("Failed to confirm support"),
        [request] {
            return HttpRequest::post(QStringLiteral("/supporters/confirm"), request.toJson());
        },
        recordOf<SupporterRelationship>);
}

QCoro::Task<QList<JsonObject>> SupporterRepository::getMyLeaders()
{
    return exchange<QList<JsonObject>>(
        QStringLiteral("Failed to get my leaders"),
        [] { return HttpRequest::get(QStringLiteral("/supporters/my-leaders")); }, leadersOf);
}

QCoro::Task<std::optional<MorvestaCard>> SupporterRepository::getMorvestaCard()
{
    return exchange<std::optional<MorvestaCard>>(
        QStringLiteral("Failed to get Morvesta Card"),
        [] { return HttpRequest::get(QStringLiteral("/supporters/card")); },
        recordOf<MorvestaCard>);
}

QCoro::Task<std::optional<MorvestaCard>> SupporterRepository::getMorvestaCardById(QString cardId)
{
    return exchange<std::optional<MorvestaCard>>(
        QStringLiteral("Failed to get Morvesta Card by ID"),
        [cardId] {
            return HttpRequest::get(QStringLiteral("/supporters/card/") +
                                    Conventions::pathSegment(cardId));
        },
        recordOf<MorvestaCard>);
}

QCoro::Task<std::optional<MorvestaCard>> SupporterRepository::getMorvestaCardBySlug(QString slug)
{
    return exchange<std::optional<MorvestaCard>>(
        QStringLiteral("Failed to get Morvesta Card by slug"),
        [slug] {
            return HttpRequest::get(QStringLiteral("/supporters/by-slug/") +
                                    Conventions::pathSegment(slug));
        },
        recordOf<MorvestaCard>);
}

QCoro::Task<std::optional<MorvestaCard>> SupporterRepository::generateMorvestaCard()
{
    return exchange<std::optional<MorvestaCard>>(
        QStringLiteral("Failed to generate Morvesta Card"),
        [] { return HttpRequest::post(QStringLiteral("/supporters/generate-card")); },
        recordOf<MorvestaCard>);
}

#include "services/rest/knowledge/competitor_service.h"

#include "services/net/dio_client.h"
#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

template <class T> QList<T> competitorObjects(const Json& json, const char* key)
{
    QList<T> records;
    const Json* list = JsonRead::find(json, key);
    if (!list) {
        return records;
    }
    if (!list->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromLatin1(key),
                            QStringLiteral("expected a list, found ") + JsonRead::typeName(*list));
    }
    for (const Json& entry : *list) {
        if (entry.is_object()) {
            records.append(T::fromJson(entry));
        }
    }
    return records;
}

constexpr RestCall::Origin kCompetitorService{lcOffice, "CompetitorService"};

RestCall::FailureLine competitorFailure(const char* what)
{
    return kCompetitorService.line(QLatin1String(what), RestCall::namedText);
}

Json competitorAddBody(const QString& handle, const std::optional<QString>& label,
                       const QString& platform)
{
    Json body = Json::object();
    body["platform"] = JsonWrite::text(platform);
    body["handle"] = JsonWrite::text(handle);
    if (label && !label->isEmpty()) {
        body["label"] = JsonWrite::text(*label);
    }
    return body;
}

} // namespace

CompetitorAccount CompetitorAccount::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    (void)JsonRead::optionalText(json, "notes");
    return {JsonRead::strictText(json, "id"),
            JsonRead::strictText(json, "platform"),
            JsonRead::strictText(json, "platformHandle"),
            JsonRead::optionalText(json, "label"),
            JsonRead::optionalText(json, "displayName"),
            JsonRead::optionalText(json, "platformUsername")};
}

CompetitorPerson CompetitorPerson::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    return {JsonRead::strictText(json, "competitorUserId"), JsonRead::strictText(json, "name"),
            competitorObjects<CompetitorAccount>(json, "accounts")};
}

QSet<QString> CompetitorPerson::platforms() const
{
    QSet<QString> set;
    for (const CompetitorAccount& account : accounts) {
        set.insert(account.platform.toUpper());
    }
    return set;
}

QList<Competitor> CompetitorPerson::toFlatRows() const
{
    QList<Competitor> rows;
    for (const CompetitorAccount& account : accounts) {
        rows.append({account.id, competitorUserId, account.platform, account.platformHandle, name});
    }
    return rows;
}

CompetitorActivityItem CompetitorActivityItem::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    (void)JsonRead::optionalText(json, "id");
    CompetitorActivityItem item;
    item.title = JsonRead::strictText(json, "title");
    item.source = JsonRead::strictText(json, "source");
    item.platform = JsonRead::strictText(json, "platform");
    item.sourceUrl = JsonRead::optionalText(json, "sourceUrl");
    const std::optional<QString> created = JsonRead::optionalText(json, "createdAt");
    const std::optional<Timestamp> parsed =
        created ? Timestamp::parseIso8601(*created) : std::nullopt;
    item.createdAt = parsed ? *parsed : Timestamp::fromMicrosSinceEpoch(0, false);
    return item;
}

CompetitorDetail CompetitorDetail::fromJson(const nlohmann::ordered_json& json)
{
    CompetitorDetail detail;
    detail.person = CompetitorPerson::fromJson(json);
    detail.activity = competitorObjects<CompetitorActivityItem>(json, "activity");
    detail.activityWindowHours =
        JsonRead::truncatedNumber(json, "activityWindowHours").value_or(720);
    return detail;
}

CompetitorService::CompetitorService(DioClient& client)
    : m_client(&client)
{
}

QCoro::Task<QList<CompetitorPerson>> CompetitorService::getCompetitorPersons() const
{
    const std::optional<QList<CompetitorPerson>> persons = co_await findCompetitorPersons();
    co_return persons.value_or(QList<CompetitorPerson>());
}

QCoro::Task<std::optional<QList<CompetitorPerson>>> CompetitorService::findCompetitorPersons() const
{
    return RestCall::orElse(
        RestCall::json(*m_client, competitorFailure("Failed to fetch competitors: "),
                       HttpRequest::get(QStringLiteral("/competitors")),
                       [](const Json& body) -> std::optional<QList<CompetitorPerson>> {
                           if (DomainReply::hasSuccessStatus(body)) {
                               if (const Json* data = DomainReply::dataObject(body)) {
                                   return competitorObjects<CompetitorPerson>(*data, "items");
                               }
                           }
                           return std::nullopt;
                       }),
        std::nullopt);
}

QCoro::Task<QList<Competitor>> CompetitorService::getCompetitors() const
{
    const QList<CompetitorPerson> persons = co_await getCompetitorPersons();
    QList<Competitor> rows;
    for (const CompetitorPerson& person : persons) {
        rows.append(person.toFlatRows());
    }
    co_return rows;
}

QCoro::Task<std::optional<CompetitorDetail>>
CompetitorService::getCompetitorDetail(QString competitorUserId) const
{
    if (competitorUserId.isEmpty()) {
        co_return std::nullopt;
    }
    auto call = RestCall::orElse(
        RestCall::json(
            *m_client, competitorFailure("Failed to fetch competitor detail: "),
            [competitorUserId] {
                return HttpRequest::get(QStringLiteral("/competitors/person/") +
                                        RepositoryConventions::pathSegment(competitorUserId));
            },
            [](const Json& body) -> std::optional<CompetitorDetail> {
                const Json* data = DomainReply::dataObject(body);
                if (DomainReply::hasSuccessStatus(body) && data) {
                    return CompetitorDetail::fromJson(*data);
                }
                return std::nullopt;
            }),
        std::optional<CompetitorDetail>());
    co_return co_await std::move(call);
}

QCoro::Task<bool> CompetitorService::addCompetitor(QString handle, std::optional<QString> label,
                                                   QString platform) const
{
    return RestCall::orElse(
        RestCall::json(*m_client, competitorFailure("Failed to add competitor: "),
                       HttpRequest::post(QStringLiteral("/competitors"),
                                         competitorAddBody(handle, label, platform)),
                       [](const Json& body) { return DomainReply::hasSuccessStatus(body); }),
        false);
}

QCoro::Task<bool> CompetitorService::removeCompetitor(QString accountId) const
{
    if (accountId.isEmpty()) {
        co_return false;
    }
    auto call = RestCall::orElse(
        RestCall::json(
            *m_client, competitorFailure("Failed to remove competitor: "),
            [accountId] {
                return HttpRequest::del(QStringLiteral("/competitors/") +
                                        RepositoryConventions::pathSegment(accountId));
            },
            [](const Json& body) {
                // A bodiless 2xx is a removal; a body must be the success envelope, so
                // an error envelope sent with 200 is never read as one.
                return body.is_null() ||
                       (body.is_string() && body.get_ref<const std::string&>().empty()) ||
                       DomainReply::hasSuccessStatus(body);
            }),
        false);
    co_return co_await std::move(call);
}

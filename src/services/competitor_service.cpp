#include "services/competitor_service.h"

#include "services/dio_client.h"
#include "services/domain_reply.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/console.h"
#include "utils/json_read.h"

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

void competitorLog(const char* what, const std::exception& error)
{
    consolePrint(QStringLiteral("[CompetitorService] ") + QLatin1String(what) +
                 RepositoryConventions::errorText(error));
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
    detail.activityWindowHours = JsonRead::truncatedNumber(json, "activityWindowHours").value_or(720);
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
    DioClient* client = m_client;
    std::optional<QList<CompetitorPerson>> persons;
    try {
        const HttpRequest request = HttpRequest::get(QStringLiteral("/competitors"));
        const HttpResponse response = co_await client->request(request);
        if (DomainReply::hasSuccessStatus(response.data())) {
            const Json* data = DomainReply::dataObject(response.data());
            if (data) {
                persons = competitorObjects<CompetitorPerson>(*data, "items");
            }
        }
    } catch (const std::exception& error) {
        competitorLog("Failed to fetch competitors: ", error);
        persons.reset();
    }
    co_return persons;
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
    DioClient* client = m_client;
    std::optional<CompetitorDetail> detail;
    if (competitorUserId.isEmpty()) {
        co_return detail;
    }
    try {
        const HttpRequest request = HttpRequest::get(QStringLiteral("/competitors/person/") +
                                                     RepositoryConventions::pathSegment(competitorUserId));
        const HttpResponse response = co_await client->request(request);
        const Json* data = DomainReply::dataObject(response.data());
        if (DomainReply::hasSuccessStatus(response.data()) && data) {
            detail = CompetitorDetail::fromJson(*data);
        }
    } catch (const std::exception& error) {
        competitorLog("Failed to fetch competitor detail: ", error);
        detail.reset();
    }
    co_return detail;
}

QCoro::Task<bool> CompetitorService::addCompetitor(QString handle, std::optional<QString> label,
                                                   QString platform) const
{
    DioClient* client = m_client;
    bool added = false;
    try {
        const HttpRequest request = HttpRequest::post(QStringLiteral("/competitors"),
                                                      competitorAddBody(handle, label, platform));
        const HttpResponse response = co_await client->request(request);
        added = DomainReply::hasSuccessStatus(response.data());
    } catch (const std::exception& error) {
        competitorLog("Failed to add competitor: ", error);
        added = false;
    }
    co_return added;
}

QCoro::Task<bool> CompetitorService::removeCompetitor(QString accountId) const
{
    DioClient* client = m_client;
    bool removed = false;
    if (accountId.isEmpty()) {
        co_return removed;
    }
    try {
        const HttpRequest request = HttpRequest::del(QStringLiteral("/competitors/") +
                                                     RepositoryConventions::pathSegment(accountId));
        const HttpResponse response = co_await client->request(request);
        // A bodiless 2xx is a removal; a body must be the success envelope, so an error
        // envelope sent with 200 is never read as one.
        const Json& body = response.data();
        removed = body.is_null() || (body.is_string() && body.get_ref<const std::string&>().empty()) ||
                  DomainReply::hasSuccessStatus(body);
    } catch (const std::exception& error) {
        competitorLog("Failed to remove competitor: ", error);
        removed = false;
    }
    co_return removed;
}

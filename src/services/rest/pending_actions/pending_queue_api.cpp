#include "services/rest/pending_actions/pending_queue_api.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "utils/json_read.h"

namespace PendingQueueApi {

namespace {

QString queueActionPath(const QString& id, const char* tail)
{
    return QStringLiteral("/pending-actions/") + RepositoryConventions::pathSegment(id) +
           QString::fromLatin1(tail);
}

Json queueIdList(const QStringList& ids)
{
    Json list = Json::array();
    for (const QString& id : ids) {
        list.push_back(id.toStdString());
    }
    return list;
}

bool queueAccepted(const Json& body)
{
    if (!body.is_object()) {
        return false;
    }
    const auto status = body.find("status");
    const auto success = body.find("success");
    return (status != body.end() && status->is_string() &&
            status->get<std::string>() == "success") ||
           (success != body.end() && success->is_boolean() && success->get<bool>());
}

QCoro::Task<HttpResponse> queueSend(HttpRequest request)
{
    co_return co_await DioClient::instance().request(std::move(request));
}

} // namespace

QCoro::Task<Json> list(ListQuery query)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/pending-actions"));
    request.query.append({QStringLiteral("status"), query.status});
    request.query.append({QStringLiteral("page"), QString::number(query.page)});
    request.query.append({QStringLiteral("limit"), QString::number(query.limit)});
    if (!query.actionTypes.isEmpty()) {
        request.query.append(
            {QStringLiteral("actionType"), query.actionTypes.join(QLatin1Char(','))});
    }
    if (!query.excludedActionTypes.isEmpty()) {
        request.query.append({QStringLiteral("excludeActionType"),
                              query.excludedActionTypes.join(QLatin1Char(','))});
    }
    const HttpResponse response = co_await queueSend(std::move(request));
    co_return response.data();
}

std::optional<ListPage> pageOf(const Json& body)
{
    if (!queueAccepted(body)) {
        return std::nullopt;
    }
    ListPage page;
    const Json* data = JsonRead::lenientObject(body, "data");
    if (!data) {
        return page;
    }
    JsonRead::forEachObject(*data, "items", [&](const Json& item) { page.items.append(item); });
    if (const Json* pagination = JsonRead::lenientObject(*data, "pagination")) {
        JsonRead::readNested("data.pagination", [&] {
            page.totalPages = JsonRead::optionalInt(*pagination, "totalPages").value_or(1);
        });
    }
    return page;
}

QCoro::Task<HttpResponse> decideRow(QString id, bool broadcast, bool approve)
{
    const char* tail = approve ? "/approve" : "/reject";
    const QString path = broadcast ? QStringLiteral("/broadcast/pending-actions/") +
                                         RepositoryConventions::pathSegment(id) +
                                         QString::fromLatin1(tail)
                                   : queueActionPath(id, tail);
    co_return co_await queueSend(HttpRequest::post(path));
}

QCoro::Task<HttpResponse> bulk(QStringList ids, bool approve)
{
    Json body = Json::object();
    body["pendingActionIds"] = queueIdList(ids);
    const QString path = approve ? QStringLiteral("/pending-actions/bulk-approve")
                                 : QStringLiteral("/pending-actions/bulk-reject");
    co_return co_await queueSend(HttpRequest::post(path, std::move(body)));
}

QCoro::Task<Json> recipientsSummary(QString id)
{
    const HttpResponse response =
        co_await queueSend(HttpRequest::get(queueActionPath(id, "/recipients-summary")));
    co_return response.data();
}

QCoro::Task<HttpResponse> approveAllRecipients(QString id, QString hash)
{
    Json body = Json::object();
    if (!hash.isEmpty()) {
        body["recipientsHash"] = hash.toStdString();
    }
    co_return co_await queueSend(
        HttpRequest::post(queueActionPath(id, "/approve-all"), std::move(body)));
}

QCoro::Task<HttpResponse> approveRecipients(QString id, QStringList ids)
{
    Json body = Json::object();
    body["recipientIds"] = queueIdList(ids);
    co_return co_await queueSend(
        HttpRequest::post(queueActionPath(id, "/approve-recipients"), std::move(body)));
}

QCoro::Task<HttpResponse> approveDecisionDraft(QString id, QString chosenChannel)
{
    Json body = Json::object();
    if (!chosenChannel.isEmpty()) {
        body["chosenChannel"] = chosenChannel.toStdString();
    }
    co_return co_await queueSend(
        HttpRequest::post(queueActionPath(id, "/approve"), std::move(body)));
}

} // namespace PendingQueueApi

#include "services/rest/pending_actions/saga_review_api.h"

#include "services/net/dio_client.h"
#include "services/net/repository_conventions.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

QString sagaReviewPath(const QString& sagaId, const QString& rest)
{
    return QStringLiteral("/broadcast/saga/") + RepositoryConventions::pathSegment(sagaId) + rest;
}

// Every call goes without the client's error toast: the grid reports failures itself.
HttpRequest sagaReviewQuiet(HttpRequest request)
{
    request.suppressErrorToast = true;
    return request;
}

Json sagaReviewIdList(const QStringList& ids)
{
    Json list = Json::array();
    for (const QString& id : ids) {
        list.push_back(id.toStdString());
    }
    return list;
}

} // namespace

const HttpSagaReviewDataSource& HttpSagaReviewDataSource::instance()
{
    static const HttpSagaReviewDataSource kInstance;
    return kInstance;
}

QCoro::Task<SagaReviewResponse> HttpSagaReviewDataSource::fetchReview(QString sagaId, int limit,
                                                                      int offset) const
{
    HttpRequest request =
        sagaReviewQuiet(HttpRequest::get(sagaReviewPath(sagaId, QStringLiteral("/review"))));
    request.query = {{QStringLiteral("offset"), QString::number(offset)},
                     {QStringLiteral("limit"), QString::number(limit)}};
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    const Json& body = response.data();
    if (!body.is_object()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString(),
                            QStringLiteral("the saga review reply is not an object"));
    }
    const QString malformed = QStringLiteral("Malformed saga review response for ") + sagaId;
    const Json* data = JsonRead::lenientObject(body, "data");
    if (JsonRead::lenientText(body, "status") == QStringLiteral("success") && data) {
        std::optional<SagaReviewResponse> sheet = SagaReviewResponse::fromJson(*data);
        if (!sheet) {
            throw std::runtime_error(malformed.toStdString());
        }
        co_return std::move(*sheet);
    }
    throw std::runtime_error(
        (malformed + QStringLiteral(": ") + QString::fromStdString(body.dump())).toStdString());
}

QCoro::Task<void>
HttpSagaReviewDataSource::patchPost(QString sagaId, QString postId, std::optional<bool> skip,
                                    std::optional<SagaReviewVariables> variables) const
{
    Json body = Json::object();
    if (variables) {
        Json fields = Json::object();
        for (const auto& [name, value] : *variables) {
            fields[name.toStdString()] = value.toStdString();
        }
        body["fields"] = std::move(fields);
    }
    if (skip) {
        body["skip"] = *skip;
    }
    const QString path = sagaReviewPath(sagaId, QStringLiteral("/posts/") +
                                                    RepositoryConventions::pathSegment(postId));
    HttpRequest request = sagaReviewQuiet(HttpRequest::patch(path, std::move(body)));
    co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), std::move(request));
}

QCoro::Task<void> HttpSagaReviewDataSource::release(QString sagaId, QString scope,
                                                    std::optional<int> canaryCount,
                                                    QStringList postIds) const
{
    Json body = Json::object();
    body["scope"] = scope.toStdString();
    if (!postIds.isEmpty()) {
        body["postIds"] = sagaReviewIdList(postIds);
    }
    if (canaryCount) {
        body["canaryCount"] = *canaryCount;
    }
    HttpRequest request = sagaReviewQuiet(
        HttpRequest::post(sagaReviewPath(sagaId, QStringLiteral("/release")), std::move(body)));
    co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), std::move(request));
}

QCoro::Task<void> HttpSagaReviewDataSource::cancel(QString sagaId) const
{
    HttpRequest request =
        sagaReviewQuiet(HttpRequest::post(sagaReviewPath(sagaId, QStringLiteral("/cancel"))));
    co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), std::move(request));
}

QCoro::Task<void> HttpSagaReviewDataSource::regenerate(QString sagaId, QString guidance,
                                                       QStringList postIds) const
{
    Json body = Json::object();
    body["postIds"] = sagaReviewIdList(postIds);
    body["guidance"] = guidance.toStdString();
    HttpRequest request = sagaReviewQuiet(
        HttpRequest::post(sagaReviewPath(sagaId, QStringLiteral("/regenerate")), std::move(body)));
    co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), std::move(request));
}

#include "repositories/digest_repository.h"

#include "services/dio_client.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kDigestRepositoryTag = QStringLiteral("DigestRepository");

} // namespace

HttpRequest DigestRepository::audioRequest(const QString& id)
{
    HttpRequest request = HttpRequest::post(
        QStringLiteral("/digest/") + Conventions::pathSegment(id) + QStringLiteral("/audio"));
    request.receiveTimeout = kAudioReceiveTimeout;
    return request;
}

QCoro::Task<std::optional<Digest>> DigestRepository::getLatestDigest() const
{
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::get(QStringLiteral("/digest/latest")));
        const std::optional<Json> payload = Conventions::successFlag(response.data());
        if (!payload || payload->is_null()) {
            co_return std::nullopt;
        }
        co_return Digest::fromJson(*payload);
    } catch (const std::exception& error) {
        Conventions::logFailure(kDigestRepositoryTag,
                                QStringLiteral("Error fetching latest digest"), error);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Digest>> DigestRepository::getDigest(QString id) const
{
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::get(QStringLiteral("/digest/") + Conventions::pathSegment(id)));
        const Json& body = response.data();
        if (body.is_null()) {
            co_return std::nullopt;
        }
        const Json* data = JsonRead::find(body, "data");
        co_return Digest::fromJson(data ? *data : body);
    } catch (const std::exception& error) {
        Conventions::logFailure(kDigestRepositoryTag, QStringLiteral("Error fetching digest ") + id,
                                error);
        co_return std::nullopt;
    }
}

QCoro::Task<DigestListResponse> DigestRepository::getDigests(qint64 page) const
{
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/digest/history"));
        request.query = {{QStringLiteral("page"), QString::number(page)},
                         {QStringLiteral("limit"), QString::number(kHistoryLimit)}};
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        // With or without "success": true the body is read the same way; no body reads as {}.
        const Json& body = response.data();
        co_return DigestListResponse::fromJson(body.is_null() ? Json::object() : body);
    } catch (const std::exception& error) {
        Conventions::logFailure(kDigestRepositoryTag, QStringLiteral("Error fetching digests"),
                                error);
        co_return DigestListResponse(
            {.digests = {}, .pagination = DigestPagination({.page = page, .totalPages = 0})});
    }
}

QCoro::Task<std::optional<JsonObject>> DigestRepository::generateAudio(QString id) const
{
    try {
        const HttpResponse response = co_await DioClient::instance().request(audioRequest(id));
        const std::optional<Json> payload = Conventions::successFlag(response.data());
        if (!payload || payload->is_null()) {
            co_return std::nullopt;
        }
        Conventions::requireObject(*payload, "data");
        co_return JsonObject(*payload);
    } catch (const std::exception& error) {
        Conventions::logFailure(kDigestRepositoryTag,
                                QStringLiteral("Error generating audio for ") + id, error);
        co_return std::nullopt;
    }
}

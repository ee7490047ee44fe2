#include "repositories/digest_repository.h"

#include "services/net/dio_client.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kDigestRepository{lcContent, "DigestRepository"};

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
    return RestCall::orElse(
        RestCall::json(kDigestRepository.repository(QStringLiteral("Error fetching latest digest")),
                       HttpRequest::get(QStringLiteral("/digest/latest")),
                       [](const Json& body) -> std::optional<Digest> {
                           const std::optional<Json> payload = Conventions::successFlag(body);
                           if (!payload || payload->is_null()) {
                               return std::nullopt;
                           }
                           return Digest::fromJson(*payload);
                       }),
        std::nullopt);
}

QCoro::Task<std::optional<Digest>> DigestRepository::getDigest(QString id) const
{
    return RestCall::orElse(
        RestCall::json(
            kDigestRepository.repository(QStringLiteral("Error fetching digest ") + id),
            [id] {
                return HttpRequest::get(QStringLiteral("/digest/") + Conventions::pathSegment(id));
            },
            [](const Json& body) -> std::optional<Digest> {
                if (body.is_null()) {
                    return std::nullopt;
                }
                const Json* data = JsonRead::find(body, "data");
                return Digest::fromJson(data ? *data : body);
            }),
        std::nullopt);
}

QCoro::Task<DigestListResponse> DigestRepository::getDigests(qint64 page) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/digest/history"));
    request.query = {{QStringLiteral("page"), QString::number(page)},
                     {QStringLiteral("limit"), QString::number(kHistoryLimit)}};
    return RestCall::orElse(
        RestCall::json(kDigestRepository.repository(QStringLiteral("Error fetching digests")),
                       std::move(request),
                       [](const Json& body) {
                           // With or without "success": true the body is read the same way; no
                           // body reads as {}.
                           return DigestListResponse::fromJson(body.is_null() ? Json::object()
                                                                              : body);
                       }),
        DigestListResponse(
            {.digests = {}, .pagination = DigestPagination({.page = page, .totalPages = 0})}));
}

QCoro::Task<std::optional<JsonObject>> DigestRepository::generateAudio(QString id) const
{
    return RestCall::orElse(
        RestCall::json(
            kDigestRepository.repository(QStringLiteral("Error generating audio for ") + id),
            [id] { return audioRequest(id); },
            [](const Json& body) -> std::optional<JsonObject> {
                const std::optional<Json> payload = Conventions::successFlag(body);
                if (!payload || payload->is_null()) {
                    return std::nullopt;
                }
                Conventions::requireObject(*payload, "data");
                return JsonObject(*payload);
            }),
        std::nullopt);
}

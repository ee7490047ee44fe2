#include "services/audit_service.h"

#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

AuditService::AuditService(DioClient& client)
    : m_client(&client)
{
}

QCoro::Task<std::optional<AuditReport>> AuditService::getLatestReport() const
{
    // Only the client is used after the first suspension, never this object.
    DioClient* client = m_client;
    try {
        const HttpResponse response =
            co_await client->request(HttpRequest::get(QStringLiteral("/sm-audit/latest")));
        const Json& body = response.data();
        if (!body.is_object() ||
            JsonRead::lenientText(body, "status") != QStringLiteral("success")) {
            co_return std::nullopt;
        }
        const Json* data = JsonRead::find(body, "data");
        if (!data) {
            co_return std::nullopt;
        }
        AuditReport report = AuditReport::fromJson(*data);
        co_return std::optional<AuditReport>(std::move(report));
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[AuditService] Failed to fetch latest report: ") +
                     RepositoryConventions::errorText(error));
    }
    co_return std::nullopt;
}

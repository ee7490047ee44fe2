#include "repositories/document_repository.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kDocumentRepository{lcContent, "DocumentRepository"};

} // namespace

QCoro::Task<std::optional<Document>> DocumentRepository::getDocumentById(QString id) const
{
    return RestCall::json(
        kDocumentRepository.repository(QStringLiteral("Failed to fetch document ") + id),
        [id] {
            return HttpRequest::get(QStringLiteral("/documents/") + Conventions::pathSegment(id));
        },
        [](const Json& body) -> std::optional<Document> {
            if (!body.is_object()) {
                return std::nullopt;
            }
            const Json* status = JsonRead::find(body, "status");
            const Json* success = JsonRead::find(body, "success");
            const bool succeeded = (status && status->is_string() && *status == "success") ||
                                   (success && success->is_boolean() && success->get<bool>());
            const Json* data = JsonRead::lenientObject(body, "data");
            if (!succeeded || !data) {
                return std::nullopt;
            }
            return Document::fromJson(*data);
        });
}

QCoro::Task<PaginatedResponse<Document>>
DocumentRepository::getAvailableDocuments(std::optional<QStringList> formats,
                                          PaginationParams page) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/documents/available"));
    request.query = Conventions::pageQuery(page);
    if (formats && !formats->isEmpty()) {
        request.query.append({QStringLiteral("formats"), formats->join(u',')});
    }
    return RestCall::json(
        kDocumentRepository.repository(QStringLiteral("Failed to fetch documents")),
        std::move(request), [page](const Json& body) {
            const std::optional<Json> payload = Conventions::statusEnvelope(body);
            if (!payload) {
                return Conventions::emptyPage<Document>(page);
            }
            return Conventions::directPage<Document>(*payload);
        });
}

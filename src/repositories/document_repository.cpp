#include "repositories/document_repository.h"

#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kDocumentRepositoryTag = QStringLiteral("DocumentRepository");

} // namespace

QCoro::Task<std::optional<Document>> DocumentRepository::getDocumentById(QString id) const
{
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::get(QStringLiteral("/documents/") + Conventions::pathSegment(id)));
        const Json& body = response.data();
        if (!body.is_object()) {
            co_return std::nullopt;
        }
        const Json* status = JsonRead::find(body, "status");
        const Json* success = JsonRead::find(body, "success");
        const bool succeeded = (status && status->is_string() && *status == "success") ||
                               (success && success->is_boolean() && success->get<bool>());
        const Json* data = JsonRead::lenientObject(body, "data");
        if (!succeeded || !data) {
            co_return std::nullopt;
        }
        co_return Document::fromJson(*data);
    } catch (const std::exception& error) {
        Conventions::logFailure(kDocumentRepositoryTag,
                                QStringLiteral("Failed to fetch document ") + id, error);
        throw;
    }
}

QCoro::Task<PaginatedResponse<Document>>
DocumentRepository::getAvailableDocuments(std::optional<QStringList> formats,
                                          PaginationParams page) const
{
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/documents/available"));
        request.query = Conventions::pageQuery(page);
        if (formats && !formats->isEmpty()) {
            request.query.append({QStringLiteral("formats"), formats->join(u',')});
        }
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        const std::optional<Json> payload = Conventions::statusEnvelope(response.data());
        if (!payload) {
            co_return Conventions::emptyPage<Document>(page);
        }
        co_return Conventions::directPage<Document>(*payload);
    } catch (const std::exception& error) {
        Conventions::logFailure(kDocumentRepositoryTag, QStringLiteral("Failed to fetch documents"),
                                error);
        throw;
    }
}

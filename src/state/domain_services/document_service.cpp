#include "state/domain_services/document_service.h"

#include "repositories/document_repository.h"
#include "services/net/rest_call.h"
#include "utils/log_categories.h"

namespace {

constexpr RestCall::Origin kDocumentService{lcContent, "DocumentService"};

} // namespace

QCoro::Task<QList<Document>>
DocumentService::getAvailableDocuments(QStringList formats, PaginationParams pagination) const
{
    return RestCall::orElse(
        RestCall::guarded(kDocumentService.failed(QStringLiteral("getAvailableDocuments")),
                          [formats, pagination]() -> QCoro::Task<QList<Document>> {
                              const DocumentRepository repository;
                              std::optional<QStringList> groups;
                              if (!formats.isEmpty()) {
                                  groups = formats;
                              }
                              auto listing = repository.getAvailableDocuments(groups, pagination);
                              const auto page = co_await std::move(listing);
                              co_return page.items();
                          }),
        QList<Document>());
}

QCoro::Task<std::optional<Document>> DocumentService::getDocumentById(QString id) const
{
    return RestCall::orElse(RestCall::guarded(kDocumentService.failed("getDocumentById", id),
                                              [id]() -> QCoro::Task<std::optional<Document>> {
                                                  const DocumentRepository repository;
                                                  auto reading = repository.getDocumentById(id);
                                                  co_return co_await std::move(reading);
                                              }),
                            std::optional<Document>());
}

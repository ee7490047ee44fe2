#include "state/document_service.h"

#include "repositories/document_repository.h"
#include "utils/async_errors.h"
#include "utils/console.h"

#include <exception>

QCoro::Task<QList<Document>> DocumentService::getAvailableDocuments(QStringList formats,
                                                                   PaginationParams pagination) const
{
    QList<Document> documents;
    std::exception_ptr failure;
    try {
        const DocumentRepository repository;
        std::optional<QStringList> groups;
        if (!formats.isEmpty()) {
            groups = formats;
        }
        const auto page = co_await repository.getAvailableDocuments(groups, pagination);
        documents = page.items();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        consolePrint(QStringLiteral("[DocumentService] getAvailableDocuments failed: ") +
                     AsyncErrors::describe(failure));
    }
    co_return documents;
}

QCoro::Task<std::optional<Document>> DocumentService::getDocumentById(QString id) const
{
    std::optional<Document> document;
    std::exception_ptr failure;
    try {
        const DocumentRepository repository;
        document = co_await repository.getDocumentById(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        consolePrint(QStringLiteral("[DocumentService] getDocumentById(") + id +
                     QStringLiteral(") failed: ") + AsyncErrors::describe(failure));
    }
    co_return document;
}

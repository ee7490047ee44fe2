#include "state/documents/documents_list_controller.h"

#include "models/pagination_params.h"
#include "state/domain_services/document_service.h"

DocumentsListController::DocumentsListController(Fetch fetch, QObject* parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
{
    if (!m_fetch) {
        m_fetch = [](QStringList formats) {
            // Keeps no state: one for the run serves every list.
            static const DocumentService service;
            return service.getAvailableDocuments(formats, PaginationParams{});
        };
    }
}

QCoro::Task<bool> DocumentsListController::reload(QStringList formats)
{
    const quint64 load = ++m_newest;
    m_loading = true;
    m_formats = std::move(formats);
    RequestOutcome<QList<Document>> outcome =
        co_await m_loads.run([this] { return m_fetch(m_formats); });
    if (outcome.dropped() || load != m_newest) {
        co_return false;
    }
    m_loading = false;
    if (outcome.failed()) {
        outcome.rethrow();
    }
    m_documents = std::move(outcome.value());
    Q_EMIT changed();
    co_return true;
}

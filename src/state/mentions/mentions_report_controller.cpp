#include "state/mentions/mentions_report_controller.h"

#include "services/rest/knowledge/mentions_dossier_service.h"
#include "utils/async_errors.h"

#include <stdexcept>
#include <utility>

MentionsReportController::MentionsReportController(QString reportId,
                                                   std::shared_ptr<MentionsDossierService> service,
                                                   QObject* parent)
    : QObject(parent)
    , m_reportId(std::move(reportId))
    , m_service(std::move(service))
{
}

MentionsReportController::~MentionsReportController() = default;

MentionsReportController::Phase MentionsReportController::phase() const
{
    if (m_load.isPending()) {
        return Phase::loading;
    }
    if (m_error) {
        return Phase::error;
    }
    return m_data ? Phase::content : Phase::loading;
}

QCoro::Task<void> MentionsReportController::load()
{
    m_error.reset();
    auto read = m_load.run([service = m_service, id = m_reportId] {
        if (!service) {
            throw std::runtime_error("No mentions service.");
        }
        return service->getReport(id);
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(read);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = AsyncErrors::describe(outcome.error());
    } else {
        m_data = std::move(outcome.value());
    }
    Q_EMIT changed();
}

QCoro::Task<RequestOutcome<std::optional<QString>>> MentionsReportController::pdfLink()
{
    return m_pdfLinks.run([service = m_service, id = m_reportId] {
        if (!service) {
            throw std::runtime_error("No mentions service.");
        }
        return service->getReportPdfUrl(id);
    });
}

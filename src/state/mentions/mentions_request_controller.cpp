#include "state/mentions/mentions_request_controller.h"

#include <stdexcept>
#include <utility>

MentionsRequestController::MentionsRequestController(
    std::shared_ptr<MentionsDossierService> service, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
{
}

MentionsRequestController::~MentionsRequestController() = default;

QCoro::Task<RequestOutcome<void>> MentionsRequestController::submit(Request request)
{
    if (m_send.isPending()) {
        co_return RequestOutcome<void>::droppedOutcome();
    }
    auto sending = m_send.run([service = m_service, request = std::move(request)]() mutable {
        if (!service) {
            throw std::runtime_error("No mentions service.");
        }
        return service->requestDossier(std::move(request));
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(sending);
    if (!outcome.dropped()) {
        Q_EMIT changed();
    }
    co_return outcome;
}

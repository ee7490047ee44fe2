#include "state/contact/contact_form_controller.h"

#include "services/rest/office/lead_service.h"

#include <utility>

ContactFormController::ContactFormController(QObject* parent)
    : QObject(parent)
{
}

ContactFormController::~ContactFormController()
{
    // The dropped caller resumes from here, while every member is still there, and announces
    // nothing.
    blockSignals(true);
    m_submit.cancel();
    blockSignals(false);
}

QCoro::Task<void> ContactFormController::submit(QString email, QString message, QString name,
                                                QString phone)
{
    if (isSubmitting()) {
        co_return;
    }
    auto submitting = m_submit.run([&] {
        return LeadService::submitContact(std::move(email), std::move(message), std::move(name),
                                          std::move(phone));
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(submitting);
    if (outcome.dropped()) {
        co_return;
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        Q_EMIT submitFailed(LeadService::failureText(outcome.error()));
        co_return;
    }
    Q_EMIT submitted();
}

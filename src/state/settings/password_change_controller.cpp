#include "state/settings/password_change_controller.h"

#include "services/rest/auth/auth_service.h"

#include <utility>

PasswordChangeController::PasswordChangeController(AuthService& auth, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
{
}

PasswordChangeController::~PasswordChangeController()
{
    // The dropped caller resumes from here, while every member is still there, and announces
    // nothing.
    blockSignals(true);
    m_change.cancel();
    blockSignals(false);
}

QCoro::Task<void> PasswordChangeController::change(QString currentPassword, QString newPassword)
{
    if (isChanging()) {
        co_return;
    }
    auto changing = m_change.run(
        [&] { return m_auth.changePassword(std::move(currentPassword), std::move(newPassword)); });
    Q_EMIT changed();
    auto outcome = co_await std::move(changing);
    if (outcome.dropped()) {
        co_return;
    }
    Q_EMIT finished(outcome.failed()  ? Outcome::failed
                    : outcome.value() ? Outcome::changed
                                      : Outcome::refused);
    Q_EMIT changed();
}

#include "state/settings/account_deletion_controller.h"

#include "services/rest/auth/auth_service.h"

#include <QPointer>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Revokes the Apple token, then ends the session. Runs to its end whether or not the page is
// still there: the account no longer exists on the service.
QCoro::Task<void> finishAccountDeletion(AuthService& auth)
{
    auto revoking = auth.revokeAppleToken();
    co_await std::move(revoking);
    auto signingOut = auth.signOut(u"account_deletion"_s);
    co_await std::move(signingOut);
}

} // namespace

AccountDeletionController::AccountDeletionController(AuthService& auth,
                                                     std::optional<QString> email, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_email(std::move(email))
{
}

AccountDeletionController::~AccountDeletionController()
{
    // The dropped caller resumes from here, while every member is still there, and announces
    // nothing.
    blockSignals(true);
    m_request.cancel();
    blockSignals(false);
}

QString AccountDeletionController::codeSentText() const
{
    const QString address = m_email && !m_email->isEmpty() ? *m_email : u"your email"_s;
    return u"We sent a 6-digit code to "_s + address + u". Enter it below to confirm deletion."_s;
}

void AccountDeletionController::setError(const QString& text)
{
    m_error = text;
    Q_EMIT changed();
}

QCoro::Task<void> AccountDeletionController::requestCode()
{
    if (isBusy()) {
        co_return;
    }
    m_error.clear();
    auto requesting = m_request.run([this] { return m_auth.requestAccountDeletion(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(requesting);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        setError(u"Failed to send verification code. Please try again."_s);
        co_return;
    }
    m_step = Step::code;
    Q_EMIT changed();
}

QCoro::Task<void> AccountDeletionController::confirm(QString code)
{
    if (isBusy()) {
        co_return;
    }
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        setError(u"Please enter the verification code"_s);
        co_return;
    }
    m_error.clear();
    auto confirming =
        m_request.run([this, trimmed] { return m_auth.confirmAccountDeletion(trimmed); });
    Q_EMIT changed();
    auto outcome = co_await std::move(confirming);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        setError(u"Deletion failed. Please check the code and try again."_s);
        co_return;
    }
    m_finishing = true;
    Q_EMIT changed();
    QPointer<AccountDeletionController> self(this);
    auto finishing = finishAccountDeletion(m_auth);
    co_await std::move(finishing);
    if (!self) {
        co_return;
    }
    m_finishing = false;
    Q_EMIT changed();
}

void AccountDeletionController::goBack()
{
    if (isBusy()) {
        return;
    }
    m_step = Step::warning;
    m_error.clear();
    Q_EMIT changed();
}

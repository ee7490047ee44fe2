#include "state/settings/copy_ids_controller.h"

#include "services/platform/secret_clipboard.h"
#include "services/rest/auth/auth_service.h"

CopyIdsController::CopyIdsController(AuthService& auth, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
{
}

CopyIdsController::~CopyIdsController()
{
    // The dropped caller resumes from here and announces nothing.
    blockSignals(true);
    m_token.cancel();
    blockSignals(false);
}

const std::optional<User>& CopyIdsController::currentUser() const
{
    return m_auth.currentUser();
}

QCoro::Task<void> CopyIdsController::copyToken()
{
    if (isFetchingToken()) {
        co_return;
    }
    auto reading = m_token.run([this] { return m_auth.getAccessToken(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(reading);
    if (outcome.dropped()) {
        co_return;
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        outcome.rethrow();
    }
    const std::optional<QString>& token = outcome.value();
    if (!token || token->isEmpty()) {
        Q_EMIT tokenMissing();
        co_return;
    }
    SecretClipboard::copySecret(*token);
    Q_EMIT tokenCopied();
}

#pragma once

#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

class AuthService;

// The two steps of deleting the signed-in account: ask the service to e-mail a code (the
// warning step), then confirm with that code (the code step). Once the service has accepted
// the code the Apple token is revoked (a failure there is only logged) and the session is
// signed out with the reason "account_deletion"; the router then leaves the page. A refused
// code revokes nothing.
//
// Lifetime: owned by its page. Destroying it aborts the code request or the confirmation still
// running and announces nothing after; a deletion the service already accepted still revokes
// and signs out, since the account is gone. UI thread only.
class AccountDeletionController final : public QObject {
    Q_OBJECT
public:
    enum class Step { warning, code };

    // `auth` must outlive the controller and anything it started. `email` is the signed-in
    // user's address for the code step's text (absent: "your email").
    explicit AccountDeletionController(AuthService& auth, std::optional<QString> email = {},
                                       QObject* parent = nullptr);
    ~AccountDeletionController() override;

    [[nodiscard]] Step step() const { return m_step; }
    // A request or the sign-out after an accepted code runs; every control waits meanwhile.
    [[nodiscard]] bool isBusy() const { return m_request.isPending() || m_finishing; }
    // Empty while there is no error.
    [[nodiscard]] const QString& errorText() const { return m_error; }
    // "We sent a 6-digit code to <address>. Enter it below to confirm deletion."
    [[nodiscard]] QString codeSentText() const;

    // Asks for the code; on success the code step shows. Nothing while busy.
    QCoro::Task<void> requestCode();
    // Confirms with the trimmed code; an empty one only sets the error. Nothing while busy.
    QCoro::Task<void> confirm(QString code);
    // Back to the warning step with the error cleared. Nothing while busy.
    void goBack();

Q_SIGNALS:
    void changed();

private:
    void setError(const QString& text);

    AuthService& m_auth;
    std::optional<QString> m_email;
    PendingRequest m_request;
    Step m_step = Step::warning;
    QString m_error;
    bool m_finishing = false;
};

#pragma once

#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

class AuthService;

// The signed-in user's password change: one at a time (the pending change is the busy flag). Its
// start and end are announced by changed(); its outcome by finished() just before the end.
//
// Lifetime: owned by its page. Destroying it aborts the change still running; nothing is
// announced after. UI thread only.
class PasswordChangeController final : public QObject {
    Q_OBJECT
public:
    enum class Outcome { changed, refused, failed };

    // `auth` must outlive the controller.
    explicit PasswordChangeController(AuthService& auth, QObject* parent = nullptr);
    ~PasswordChangeController() override;

    [[nodiscard]] bool isChanging() const { return m_change.isPending(); }

    // Nothing while a change runs.
    QCoro::Task<void> change(QString currentPassword, QString newPassword);

Q_SIGNALS:
    void changed();
    void finished(PasswordChangeController::Outcome outcome);

private:
    AuthService& m_auth;
    PendingRequest m_change;
};

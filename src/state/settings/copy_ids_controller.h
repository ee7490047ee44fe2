#pragma once

#include "models/user.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

class AuthService;

// The state of "Copy IDs": the signed-in user the rows name and the read of the access token at
// the tap, whose pending read is the busy flag of the token's row. The token is handed only to
// the secret clipboard, never announced, logged or kept.
//
// Lifetime: owned by its page. Destroying it drops the read still running; nothing is announced
// after. UI thread only.
class CopyIdsController final : public QObject {
    Q_OBJECT
public:
    // `auth` must outlive the controller.
    explicit CopyIdsController(AuthService& auth, QObject* parent = nullptr);
    ~CopyIdsController() override;

    [[nodiscard]] const std::optional<User>& currentUser() const;
    [[nodiscard]] bool isFetchingToken() const { return m_token.isPending(); }

    // Reads the token and copies it marked as secret; nothing while a read runs. A read that
    // fails goes on to the caller after changed().
    QCoro::Task<void> copyToken();

Q_SIGNALS:
    // The busy flag changed.
    void changed();
    void tokenCopied();
    // The store holds no token.
    void tokenMissing();

private:
    AuthService& m_auth;
    PendingRequest m_token;
};

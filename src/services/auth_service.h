#pragma once

#include <QObject>

#include <qcorotask.h>

// The session service. Start-up stand-in: holds no user yet; sign-in, the stored session and the
// session context arrive with the authentication work.
class AuthService final : public QObject {
    Q_OBJECT
public:
    explicit AuthService(QObject* parent = nullptr);

    // Restores the stored session; never fails its caller.
    QCoro::Task<void> initialize();

    [[nodiscard]] bool hasCurrentUser() const { return m_hasUser; }

private:
    bool m_hasUser = false;
};

#pragma once

#include "models/session_context.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

// The session context a home waits for before it shows anything: the one cached, else one read
// of it, then (when given) a step that readies the home for that session, such as restoring the
// stored workspace. Its phase is loading until both are done, then ready with the session, or
// failed: no session, with the read's error text when the read threw.
//
// Lifetime: owned by its page. The read and the step belong to the app (the session is shared by
// every screen), so destroying this never aborts them; their answer is dropped instead, and
// nothing resumes into a closed page. A new load() drops the one before it. UI thread only.
class HomeSessionLoad final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, ready, failed };

    struct Readers {
        // The cached session context, and its read when none is cached.
        std::function<std::optional<SessionContext>()> cached;
        std::function<QCoro::Task<std::optional<SessionContext>>()> fetch;
        // Run once a session is known, before the phase turns ready.
        std::function<QCoro::Task<void>(SessionContext session)> prepare;
    };

    explicit HomeSessionLoad(Readers readers, QObject* parent = nullptr);
    ~HomeSessionLoad() override;

    // Loading at once (announced), then ready or failed.
    QCoro::Task<void> load();

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isLoading() const { return m_phase == Phase::loading; }
    // Set when ready.
    [[nodiscard]] const std::optional<SessionContext>& session() const { return m_session; }
    // The read's error text when it threw (may be empty); nothing when there was simply no
    // session.
    [[nodiscard]] const std::optional<QString>& failure() const { return m_failure; }

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] static QCoro::Task<std::optional<SessionContext>> readSession(Readers readers);
    void finish(Phase phase);
    void fail(const std::exception_ptr& error);

    Readers m_readers;
    Phase m_phase = Phase::loading;
    std::optional<SessionContext> m_session;
    std::optional<QString> m_failure;
    // Last, so that it is destroyed first: a read still running is told it was dropped.
    PendingRequest m_read;
};

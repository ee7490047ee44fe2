#pragma once

#include "models/decision.h"
#include "models/session_context.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>
#include <qcorotask.h>

#include <functional>
#include <optional>

// The narrow home's "Set your priorities" screen: the session context, then the profile and the
// instructions (of the leader whose workspace the user works in) beside the first three standing
// rules, and the instructions edited from there. A failed read is logged and leaves its part as
// it was; the profile and the rules each load until their read has ended.
//
// Lifetime: owned by its page. Destroying it aborts its reads; a save of an instruction goes on
// (the text is the user's), but its answer is dropped: nothing runs into a closed page. UI thread
// only.
class LeaderProfileController final : public QObject {
    Q_OBJECT
public:
    using SessionReader = std::function<QCoro::Task<std::optional<SessionContext>>()>;

    explicit LeaderProfileController(SessionReader loadSession, QObject* parent = nullptr);
    ~LeaderProfileController() override;

    // The session, then the profile with the instructions, and the rules.
    void start();
    // The profile and instructions read again (after the research context was edited).
    void reloadProfile();
    // Forgets the cached profile, so that the next read asks the service.
    static void forgetCachedProfile();
    // Shows `text` at once and saves it; on failure the previous text is back and the answer is
    // false. Also false when this controller is gone before the answer.
    [[nodiscard]] QCoro::Task<bool> savePrompt(QString key, QString text);

    [[nodiscard]] const std::optional<SessionContext>& session() const { return m_session; }
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] bool isLoadingDecisions() const;
    [[nodiscard]] const nlohmann::ordered_json& profile() const { return m_profile; }
    [[nodiscard]] const QMap<QString, QString>& prompts() const { return m_prompts; }
    [[nodiscard]] const QList<Decision>& decisions() const { return m_decisions; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> run();
    QCoro::Task<void> readProfile();
    QCoro::Task<void> readDecisions();

    SessionReader m_loadSession;
    std::optional<SessionContext> m_session;
    nlohmann::ordered_json m_profile = nlohmann::ordered_json::object();
    QMap<QString, QString> m_prompts;
    QList<Decision> m_decisions;
    // Last, so that they are destroyed first: a read still running is told it was dropped.
    PendingRequest m_sessionRead;
    PendingRequest m_profileRead;
    PendingRequest m_decisionsRead;
    RequestScope m_saves;
};

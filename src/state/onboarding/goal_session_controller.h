#pragma once

#include "models/strategize_records.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class OnboardingStrategizeApi;

enum class GoalSessionState {
    idle,
    loading,
    active,
    ratified,
    skipped,
    fallbackAvailable,
    fallbackLoading,
    fallbackDone,
    error,
};

// One goal's planning session on the client: starts it through the strategize client, offers a
// quick draft when the planning service is unavailable, recovers once from a conversation the
// service no longer knows, and follows the service's view of the goal when the page reloads the
// goals. changed() follows each state change; no failure escapes. Answers that arrive after
// the state moved on (a start once the goal was ratified or reset) are dropped, and nothing
// changes after dispose().
class GoalSessionController final : public QObject {
    Q_OBJECT
public:
    static constexpr auto kStartFailed = "Could not start your planning session.";
    static constexpr auto kDraftFailed = "Could not create a draft. Please try again.";
    static constexpr auto kLoadFailed = "Could not load the session. Please try again.";

    GoalSessionController(std::shared_ptr<const OnboardingStrategizeApi> api,
                          StrategizeGoalEntry entry, QObject* parent = nullptr);

    [[nodiscard]] GoalSessionState state() const { return m_state; }
    [[nodiscard]] const StrategizeGoalEntry& entry() const { return m_entry; }
    [[nodiscard]] const std::optional<QString>& conversationId() const { return m_conversationId; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_error; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    void startSession();
    void requestFallback();
    void healSession();
    void reset();
    void markRatified();
    void syncEntry(const StrategizeGoalEntry& entry);
    void dispose();

    // The planning service said it is unavailable: status 503, or "one-shot-available" as the
    // reply body's "code" or "error".
    [[nodiscard]] static bool isServiceUnavailable(const std::exception_ptr& failure);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> runStart();
    QCoro::Task<void> runFallback();
    QCoro::Task<void> runHeal();
    void syncStateFromEntry();
    void notify();

    std::shared_ptr<const OnboardingStrategizeApi> m_api;
    StrategizeGoalEntry m_entry;
    GoalSessionState m_state = GoalSessionState::idle;
    std::optional<QString> m_conversationId;
    std::optional<QString> m_error;
    bool m_healAttempted = false;
    bool m_disposed = false;
    // Counts the operations that set the state; an answer of an older one is dropped.
    quint64 m_serial = 0;
};

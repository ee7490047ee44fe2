#include "state/onboarding/goal_session_controller.h"

#include "services/net/dio_exception.h"
#include "services/net/http_response.h"
#include "services/rest/onboarding/onboarding_strategize_api.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/settled.h"

#include <QPointer>

GoalSessionController::GoalSessionController(std::shared_ptr<const OnboardingStrategizeApi> api,
                                             StrategizeGoalEntry entry, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_entry(std::move(entry))
{
    syncStateFromEntry();
}

void GoalSessionController::syncStateFromEntry()
{
    if (m_entry.isRatified()) {
        m_state = GoalSessionState::ratified;
    } else if (m_entry.isSkipped()) {
        m_state = GoalSessionState::skipped;
    } else {
        m_state = GoalSessionState::idle;
        if (m_entry.sessionStatus == QLatin1String("in_progress") && m_entry.conversationId) {
            m_conversationId = m_entry.conversationId;
        }
    }
}

void GoalSessionController::notify()
{
    if (!m_disposed) {
        Q_EMIT changed();
    }
}

bool GoalSessionController::isServiceUnavailable(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DioException& error) {
        if (error.statusCode() == 503) {
            return true;
        }
        if (const auto& response = error.response(); response && response->data().is_object()) {
            for (const char* key : {"code", "error"}) {
                if (JsonRead::lenientText(response->data(), key) ==
                    QStringLiteral("one-shot-available")) {
                    return true;
                }
            }
        }
    } catch (...) {
    }
    return false;
}

void GoalSessionController::startSession()
{
    if (m_disposed) {
        return;
    }
    switch (m_state) {
    case GoalSessionState::idle:
    case GoalSessionState::skipped:
    case GoalSessionState::fallbackAvailable:
    case GoalSessionState::error:
        break;
    default:
        return;
    }
    m_state = GoalSessionState::loading;
    m_error.reset();
    ++m_serial;
    notify();
    AsyncErrors::detach(runStart());
}

QCoro::Task<void> GoalSessionController::runStart()
{
    QPointer<GoalSessionController> self(this);
    const quint64 serial = m_serial;
    const std::shared_ptr<const OnboardingStrategizeApi> api = m_api;
    const QString goalId = m_entry.goalId;
    auto starting = settle([api, goalId] { return api->startSession(goalId); });
    const auto [result, failure] = co_await std::move(starting);
    if (!self || m_disposed) {
        co_return;
    }
    // Another operation changed the state meanwhile: this answer no longer counts.
    if (serial != m_serial || m_state != GoalSessionState::loading) {
        notify();
        co_return;
    }
    if (result) {
        m_conversationId = result->conversationId;
        m_state = GoalSessionState::active;
    } else if (isServiceUnavailable(failure)) {
        m_state = GoalSessionState::fallbackAvailable;
        m_error.reset();
    } else {
        m_state = GoalSessionState::error;
        m_error = QString::fromUtf8(kStartFailed);
    }
    notify();
}

void GoalSessionController::requestFallback()
{
    if (m_disposed) {
        return;
    }
    m_state = GoalSessionState::fallbackLoading;
    ++m_serial;
    notify();
    AsyncErrors::detach(runFallback());
}

QCoro::Task<void> GoalSessionController::runFallback()
{
    QPointer<GoalSessionController> self(this);
    const quint64 serial = m_serial;
    const std::shared_ptr<const OnboardingStrategizeApi> api = m_api;
    const QString goalId = m_entry.goalId;
    bool made = true;
    try {
        (void)co_await api->fallbackProposal(goalId);
    } catch (...) {
        made = false;
    }
    if (!self || m_disposed || serial != m_serial) {
        co_return;
    }
    if (made) {
        m_state = GoalSessionState::fallbackDone;
    } else {
        m_state = GoalSessionState::error;
        m_error = QString::fromUtf8(kDraftFailed);
    }
    notify();
}

void GoalSessionController::healSession()
{
    if (m_disposed) {
        return;
    }
    ++m_serial;
    if (m_healAttempted) {
        m_state = GoalSessionState::error;
        m_error = QString::fromUtf8(kLoadFailed);
        notify();
        return;
    }
    m_healAttempted = true;
    m_state = GoalSessionState::loading;
    m_error.reset();
    notify();
    AsyncErrors::detach(runHeal());
}

QCoro::Task<void> GoalSessionController::runHeal()
{
    QPointer<GoalSessionController> self(this);
    const quint64 serial = m_serial;
    const std::shared_ptr<const OnboardingStrategizeApi> api = m_api;
    std::optional<QList<StrategizeGoalEntry>> goals;
    try {
        goals = co_await api->getState();
    } catch (...) {
    }
    if (!self || m_disposed || serial != m_serial) {
        co_return;
    }
    StrategizeGoalEntry found = m_entry;
    if (goals) {
        for (const StrategizeGoalEntry& goal : *goals) {
            if (goal.goalId == m_entry.goalId) {
                found = goal;
                break;
            }
        }
    }
    if (goals && found.conversationId && found.conversationId != m_conversationId) {
        m_entry = found;
        m_conversationId = found.conversationId;
        m_state = GoalSessionState::active;
    } else {
        m_state = GoalSessionState::error;
        m_error = QString::fromUtf8(kLoadFailed);
    }
    notify();
}

void GoalSessionController::reset()
{
    ++m_serial;
    m_state = GoalSessionState::idle;
    m_error.reset();
    m_healAttempted = false;
    notify();
}

void GoalSessionController::markRatified()
{
    ++m_serial;
    m_state = GoalSessionState::ratified;
    notify();
}

void GoalSessionController::syncEntry(const StrategizeGoalEntry& entry)
{
    m_entry = entry;
    if (m_state == GoalSessionState::active || m_state == GoalSessionState::loading) {
        if (entry.isRatified()) {
            ++m_serial;
            m_state = GoalSessionState::ratified;
            notify();
        }
        return;
    }
    syncStateFromEntry();
    notify();
}

void GoalSessionController::dispose()
{
    m_disposed = true;
    disconnect(this, &GoalSessionController::changed, nullptr, nullptr);
}

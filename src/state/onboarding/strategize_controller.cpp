#include "state/onboarding/strategize_controller.h"

#include "services/rest/onboarding/onboarding_strategize_api.h"
#include "utils/async_errors.h"

#include <QPointer>

#include <utility>

StrategizeController::StrategizeController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

void StrategizeController::load()
{
    AsyncErrors::detach(runLoad());
}

QCoro::Task<void> StrategizeController::runLoad()
{
    m_loadError.reset();
    const std::shared_ptr<const OnboardingStrategizeApi> api = m_in.api;
    auto read = m_load.run([api] { return api->getState(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(read);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_loadError = AsyncErrors::describe(outcome.error());
        Q_EMIT changed();
        co_return;
    }
    Q_EMIT loaded(outcome.value());
}

void StrategizeController::reloadGoals()
{
    AsyncErrors::detach(runReload());
}

QCoro::Task<void> StrategizeController::runReload()
{
    const std::shared_ptr<const OnboardingStrategizeApi> api = m_in.api;
    auto read = m_reload.run([api] { return api->getState(); });
    auto outcome = co_await std::move(read);
    if (outcome.dropped()) {
        co_return;
    }
    std::optional<QList<StrategizeGoalEntry>> goals;
    if (outcome.succeeded()) {
        goals = std::move(outcome.value());
    }
    Q_EMIT reloaded(goals);
}

void StrategizeController::skipGoal(const QString& goalId)
{
    AsyncErrors::detach(runSkip(goalId));
}

QCoro::Task<void> StrategizeController::runSkip(QString goalId)
{
    const std::shared_ptr<const OnboardingStrategizeApi> api = m_in.api;
    auto skip = m_skips.run([api, goalId] { return api->skipGoal(goalId); });
    auto outcome = co_await std::move(skip);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        // The page may close on the message.
        const QPointer<StrategizeController> self(this);
        Q_EMIT skipFailed();
        if (!self) {
            co_return;
        }
    }
    co_await runReload();
}

void StrategizeController::commit()
{
    if (isCommitting()) {
        return;
    }
    AsyncErrors::detach(runCommit());
}

QCoro::Task<void> StrategizeController::runCommit()
{
    m_commitError.reset();
    const std::shared_ptr<const OnboardingStrategizeApi> api = m_in.api;
    auto send = m_commit.run([api] { return api->commit(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(send);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_commitError = QString::fromUtf8(kCommitFailed);
        Q_EMIT changed();
        co_return;
    }
    m_committed = true;
    Q_EMIT committed();
}

#include "state/onboarding/review_plan_controller.h"

#include "services/rest/onboarding/onboarding_plan_apis.h"
#include "services/stores/console_log_service.h"
#include "utils/async_errors.h"

ReviewPlanController::ReviewPlanController(Inputs inputs, QObject* parent)
    : OnboardingStepController(std::move(inputs), parent)
    , m_api(std::make_shared<const OnboardingReviewPlanApi>(client()))
{
}

ReviewPlanController::~ReviewPlanController() = default;

QList<ActivateFailure>
ReviewPlanController::watchSourceFailures(const QList<ActivateFailure>& failed)
{
    static const QStringList kinds{
        QStringLiteral("twitter"),  QStringLiteral("instagram"), QStringLiteral("facebook"),
        QStringLiteral("linkedin"), QStringLiteral("reddit"),    QStringLiteral("news"),
        QStringLiteral("youtube"),  QStringLiteral("keyword"),   QStringLiteral("trends")};
    QList<ActivateFailure> out;
    for (const ActivateFailure& failure : failed) {
        if (kinds.contains(failure.kind)) {
            out.append(failure);
        }
    }
    return out;
}

// ---- loading ----------------------------------------------------------------------------

void ReviewPlanController::bootstrap()
{
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> ReviewPlanController::runBootstrap()
{
    (void)co_await load();
}

QCoro::Task<bool> ReviewPlanController::load()
{
    startLoading();
    const std::shared_ptr<const OnboardingReviewPlanApi> api = m_api;
    QCoro::Task<RequestOutcome<ReviewPlanResponse>> loading =
        m_load.run([api] { return api->getReviewPlan(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return false;
    }
    setLoading(false);
    if (outcome.succeeded()) {
        if (outcome.value().activated) {
            m_activated = true;
        }
        m_plan = std::move(outcome.value());
    } else {
        setLoadError(AsyncErrors::describe(outcome.error()));
    }
    Q_EMIT changed();
    co_return true;
}

// ---- activation -------------------------------------------------------------------------

void ReviewPlanController::activate()
{
    if (isActivating() || m_activated || !m_plan || !m_plan->blockers.isEmpty()) {
        return;
    }
    AsyncErrors::detach(runActivate());
}

QCoro::Task<void> ReviewPlanController::runActivate()
{
    m_activationError.reset();
    const std::shared_ptr<const OnboardingReviewPlanApi> api = m_api;
    QCoro::Task<RequestOutcome<ActivateResult>> activating =
        m_activate.run([api] { return api->activate(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(activating);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        bool already = false;
        std::optional<QStringList> blockers;
        try {
            outcome.rethrow();
        } catch (const ReviewPlanAlreadyActivatedException&) {
            already = true;
        } catch (const ReviewPlanBlockersException& error) {
            blockers = error.blockers;
        } catch (...) {
        }
        if (already) {
            m_activated = true;
            Q_EMIT changed();
            returnToWalker();
            co_return;
        }
        if (blockers) {
            // Shown once the plan was read again, which names what still blocks the start.
            if (!co_await load()) {
                co_return;
            }
            m_activationError =
                QString::fromUtf8(blockers->isEmpty() ? kNotReadyText : kBlockersText);
            Q_EMIT changed();
            co_return;
        }
        m_activationError = QString::fromUtf8(kActivateFailed);
        Q_EMIT changed();
        co_return;
    }
    const ActivateResult& result = outcome.value();
    // A reply that says it did not switch anything on is not "Everything is on.".
    if (!result.activated) {
        m_activationError = QString::fromUtf8(kRefusedText);
        Q_EMIT changed();
        co_return;
    }
    m_failedSources = watchSourceFailures(result.failed);
    m_activated = true;
    for (const ActivateFailure& failure : m_failedSources) {
        ConsoleLogService::instance().error(QStringLiteral("Setup: could not set up ") +
                                            failure.kind + QStringLiteral(" \"") + failure.id +
                                            QStringLiteral("\" — ") + failure.reason);
    }
    Q_EMIT changed();
    if (m_failedSources.isEmpty()) {
        returnToWalker();
    }
}

void ReviewPlanController::retryFailed()
{
    if (isRetrying() || m_failedSources.isEmpty()) {
        return;
    }
    AsyncErrors::detach(runRetry());
}

QCoro::Task<void> ReviewPlanController::runRetry()
{
    const std::shared_ptr<const OnboardingReviewPlanApi> api = m_api;
    QCoro::Task<RequestOutcome<ActivateResult>> retrying =
        m_retry.run([api] { return api->activate(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(retrying);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        Q_EMIT changed();
        Q_EMIT notice(QStringLiteral("That didn't go through. Please try again."), false);
        co_return;
    }
    const qsizetype before = m_failedSources.size();
    m_failedSources = watchSourceFailures(outcome.value().failed);
    const qsizetype now = m_failedSources.size();
    Q_EMIT changed();
    if (now == 0) {
        Q_EMIT notice(QStringLiteral("All set. Everything is being watched now."), true);
        returnToWalker();
    } else if (now < before) {
        Q_EMIT notice(QStringLiteral("Got ") + QString::number(before - now) +
                          QStringLiteral(" of them. The rest still would not connect."),
                      true);
    } else {
        Q_EMIT notice(QStringLiteral("Still could not reach them. You can add them from Settings."),
                      false);
    }
}

// ---- schedules --------------------------------------------------------------------------

void ReviewPlanController::chooseSchedule(const QString& goalId, const QString& cron)
{
    if (m_savingGoalId || !m_plan) {
        return;
    }
    for (const ReviewPlanRow& row : m_plan->rows) {
        if (row.goalId == goalId) {
            if (row.cron == cron) {
                return;
            }
            break;
        }
    }
    AsyncErrors::detach(runSchedule(goalId, cron));
}

QCoro::Task<void> ReviewPlanController::runSchedule(QString goalId, QString cron)
{
    m_savingGoalId = goalId;
    Q_EMIT changed();
    const std::shared_ptr<const OnboardingReviewPlanApi> api = m_api;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api, goalId, cron] { return api->updateReviewLine(goalId, cron); };
    auto outcome = co_await m_requests.run(std::move(call));
    if (outcome.dropped()) {
        co_return;
    }
    std::optional<QString> message;
    bool reload = false;
    if (outcome.failed()) {
        try {
            outcome.rethrow();
        } catch (const ReviewPlanInvalidCronException& error) {
            message = error.message;
        } catch (const ReviewPlanGoalNotFoundException&) {
            message = QStringLiteral("Could not find that goal. Try refreshing.");
        } catch (...) {
            message = QStringLiteral("Could not update the schedule. Please try again.");
            reload = true;
        }
    }
    m_savingGoalId.reset();
    if (outcome.succeeded() && m_plan) {
        for (ReviewPlanRow& row : m_plan->rows) {
            if (row.goalId == goalId) {
                row.cron = cron;
            }
        }
    }
    Q_EMIT changed();
    if (message) {
        Q_EMIT notice(*message, false);
    }
    if (reload) {
        bootstrap();
    }
}

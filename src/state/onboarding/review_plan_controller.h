#pragma once

#include "models/onboarding_plan_records.h"
#include "state/onboarding/onboarding_step_controller.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class OnboardingReviewPlanApi;

// The state of the onboarding step "review-plan": the plan of what the assistant does for each
// goal and when, its activation ("Start working", then back to the walker, which completes the
// onboarding when no step is left), the schedule changes (one at a time) and the retry of the
// watch sources that failed to set up. A refused activation ("activated": false) is not taken
// for done. UI thread only; lifetime as OnboardingStepController.
class ReviewPlanController final : public OnboardingStepController {
    Q_OBJECT
public:
    static constexpr auto kBlockersText = "There are still a few things to finish first.";
    static constexpr auto kNotReadyText = "Something is not ready yet. Check the items above.";
    static constexpr auto kActivateFailed = "Something went wrong. Please try again.";
    static constexpr auto kRefusedText = "I could not switch everything on yet. Please try again.";

    explicit ReviewPlanController(Inputs inputs, QObject* parent = nullptr);
    ~ReviewPlanController() override;

    // The first load, "Try again" and the reload after a failed schedule change.
    void bootstrap();
    // Nothing while one runs, once activated, before the plan came or while blockers remain.
    void activate();
    // Activates again for the failed sources; nothing while one runs or with none failed.
    void retryFailed();
    // Sets the goal's schedule to `cron`; nothing while a change runs or for the schedule in use.
    void chooseSchedule(const QString& goalId, const QString& cron);

    [[nodiscard]] const std::optional<ReviewPlanResponse>& plan() const { return m_plan; }
    [[nodiscard]] bool isActivating() const { return m_activate.isPending(); }
    [[nodiscard]] bool isActivated() const { return m_activated; }
    [[nodiscard]] bool isRetrying() const { return m_retry.isPending(); }
    [[nodiscard]] const std::optional<QString>& activationError() const
    {
        return m_activationError;
    }
    [[nodiscard]] const QList<ActivateFailure>& failedSources() const { return m_failedSources; }
    [[nodiscard]] const std::optional<QString>& savingGoalId() const { return m_savingGoalId; }

    // The failures of watch-source kinds only.
    [[nodiscard]] static QList<ActivateFailure>
    watchSourceFailures(const QList<ActivateFailure>& failed);

Q_SIGNALS:
    // A message for the user: an error toast, or a success toast when `success`.
    void notice(const QString& message, bool success);

private:
    QCoro::Task<void> runBootstrap();
    // Reads the plan; false when the read was dropped (the controller went away or a newer
    // read started): the caller touches nothing then.
    QCoro::Task<bool> load();
    QCoro::Task<void> runActivate();
    QCoro::Task<void> runRetry();
    QCoro::Task<void> runSchedule(QString goalId, QString cron);

    std::shared_ptr<const OnboardingReviewPlanApi> m_api;
    PendingRequest m_load;
    PendingRequest m_activate;
    PendingRequest m_retry;
    bool m_activated = false;
    std::optional<QString> m_activationError;
    std::optional<QString> m_savingGoalId;
    QList<ActivateFailure> m_failedSources;
    std::optional<ReviewPlanResponse> m_plan;
};

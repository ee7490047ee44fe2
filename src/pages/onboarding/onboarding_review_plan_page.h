#pragma once

#include "models/onboarding_plan_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "state/onboarding/review_plan_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

// The onboarding step "review-plan": what the assistant does on its own for each goal and when,
// the moments the user will receive, and what still blocks the start; "Start working" activates
// everything and hands back to the walker, which completes onboarding when no step is left. A
// refused activation ("activated": false) is not reported as done. Schedule changes run one at a
// time. Watch sources that failed to set up get a note and a retry. The state lives in the
// controller.
class OnboardingReviewPlanPage final : public OnboardingPlanStepPage {
    Q_OBJECT
public:
    static constexpr auto kBlockersText = ReviewPlanController::kBlockersText;
    static constexpr auto kNotReadyText = ReviewPlanController::kNotReadyText;
    static constexpr auto kActivateFailed = ReviewPlanController::kActivateFailed;
    static constexpr auto kRefusedText = ReviewPlanController::kRefusedText;

    using Params = OnboardingPlanStepParams<ReviewPlanController>;

    struct ScheduleOption {
        QString label;
        QString cron;
    };
    [[nodiscard]] static const QList<ScheduleOption>& scheduleOptions();

    enum class View { loading, loadFailed, done, plan };

    explicit OnboardingReviewPlanPage(Params params, QWidget* parent = nullptr);
    ~OnboardingReviewPlanPage() override;

    [[nodiscard]] ReviewPlanController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] const std::optional<ReviewPlanResponse>& plan() const
    {
        return m_controller->plan();
    }
    [[nodiscard]] const std::optional<QString>& activationError() const
    {
        return m_controller->activationError();
    }
    [[nodiscard]] const QList<ActivateFailure>& failedSources() const
    {
        return m_controller->failedSources();
    }
    [[nodiscard]] const std::optional<QString>& savingGoalId() const
    {
        return m_controller->savingGoalId();
    }

    void bootstrap();
    void activate();
    void retryFailed();
    // Sets the goal's schedule to `cron` (what a choice in the schedule menu does).
    void chooseSchedule(const QString& goalId, const QString& cron);

    // The moments card's lines, in order.
    [[nodiscard]] static QStringList momentLines(const ReviewMoments& moments);
    // "I could not reach a, b, c, d and 2 more, so 6 sources are not being watched yet. ..."
    [[nodiscard]] static QString failuresNote(const QList<ActivateFailure>& failed);
    // The failures of watch-source kinds only.
    [[nodiscard]] static QList<ActivateFailure>
    watchSourceFailures(const QList<ActivateFailure>& failed)
    {
        return ReviewPlanController::watchSourceFailures(failed);
    }

private:
    void render();
    [[nodiscard]] QWidget* buildPlan();
    [[nodiscard]] QWidget* buildDone();
    [[nodiscard]] QWidget* buildTable(const QString& title, const QString& caption,
                                      const QList<ReviewPlanRow>& rows);
    [[nodiscard]] QWidget* buildGoalRow(const ReviewPlanRow& row);
    [[nodiscard]] QWidget* buildMoments(const ReviewMoments& moments);

    ReviewPlanController* m_controller = nullptr;
};

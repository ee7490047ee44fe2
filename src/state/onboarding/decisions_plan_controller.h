#pragma once

#include "models/onboarding_step_plan_records.h"
#include "state/onboarding/onboarding_step_controller.h"

#include <QString>

#include <memory>
#include <optional>

class OnboardingDecisionsPlanApi;
struct RowPatchResult;

// The state of the onboarding step "decisions-plan": the rules the assistant proposes, in groups,
// the floor it keeps in every case and how it judges everything else. While the service is still
// generating the plan it is read again 4 s after each answer (one read at a time; a poll's
// answer once the plan shows is dropped). The user unticks, ticks and rewrites rules and locks
// them in; 600 ms later the step leaves for the walker. UI thread only; lifetime as
// OnboardingStepController.
class DecisionsPlanController final : public OnboardingStepController {
    Q_OBJECT
public:
    static constexpr auto kCommitFailed = "Something went wrong. Please try again.";

    explicit DecisionsPlanController(Inputs inputs, QObject* parent = nullptr);
    ~DecisionsPlanController() override;

    // The first load, "Try again" and the reload after a row editor's conflict.
    void bootstrap();

    [[nodiscard]] bool isCommitting() const { return m_commit.isPending(); }
    [[nodiscard]] bool isCommitted() const { return m_committed; }
    [[nodiscard]] bool isAlreadyCommitted() const { return m_alreadyCommitted; }
    [[nodiscard]] const std::optional<QString>& commitError() const { return m_commitError; }
    [[nodiscard]] const std::optional<DecisionsPlanResponse>& plan() const { return m_plan; }
    [[nodiscard]] const QString& judgeText() const { return m_judgeText; }
    [[nodiscard]] bool isDegraded() const { return m_degraded; }
    [[nodiscard]] const std::optional<QString>& degradedReason() const { return m_degradedReason; }
    [[nodiscard]] const std::optional<QString>& commitTime() const { return m_commitTime; }

    // The edits answer whether anything changed; they announce nothing.
    bool toggleRow(int group, int row);
    bool tickAll(int group);
    // The row editor's result for the row `rowKey` at group/row; false when that row moved.
    bool applyRowEdit(int group, int row, const QString& rowKey, const RowPatchResult& result);
    bool applyJudgeEdit(const RowPatchResult& result);
    // Locks the ticked rules in; nothing without a plan, while a commit runs or once committed.
    void commit();

private:
    void pollNow() override;
    QCoro::Task<void> fetchPlan(bool isPoll);
    QCoro::Task<void> runCommit();

    std::shared_ptr<const OnboardingDecisionsPlanApi> m_api;
    PendingRequest m_commit;
    bool m_degraded = false;
    std::optional<QString> m_degradedReason;
    bool m_committed = false;
    bool m_alreadyCommitted = false;
    std::optional<QString> m_commitError;
    std::optional<DecisionsPlanResponse> m_plan;
    QString m_judgeText;
    std::optional<QString> m_commitTime;
};

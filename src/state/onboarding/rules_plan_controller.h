#pragma once

#include "models/onboarding_plan_records.h"
#include "state/onboarding/onboarding_step_controller.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class OnboardingRulesPlanApi;

// The state of the onboarding step "rules-plan": the rules by which the assistant decides what to
// flag and what to skip, the junk floor and the judgement for everything else, with the user's
// switches and rewrites, and their commit (every row, switched off ones with "selected": false).
// While the service is still preparing the plan it is read again as the plan-sheet step does.
// UI thread only; lifetime as OnboardingStepController.
class RulesPlanController final : public OnboardingStepController {
    Q_OBJECT
public:
    static constexpr auto kCommitFailed = "Something went wrong. Please try again.";

    explicit RulesPlanController(Inputs inputs, QObject* parent = nullptr);
    ~RulesPlanController() override;

    // The first load, "Try again" and the reload after a row editor's conflict.
    void bootstrap();

    [[nodiscard]] bool hasNoGoals() const { return m_noGoals; }
    [[nodiscard]] bool isDegraded() const { return m_degraded; }
    [[nodiscard]] bool isCommitting() const { return m_commit.isPending(); }
    [[nodiscard]] bool isCommitted() const { return m_committed; }
    [[nodiscard]] bool isAlreadyCommitted() const { return m_alreadyCommitted; }
    [[nodiscard]] const std::optional<QString>& commitError() const { return m_commitError; }
    [[nodiscard]] const QStringList& floorLabels() const { return m_floorLabels; }
    [[nodiscard]] const QList<RulesPlanFlagRow>& flagRows() const { return m_flag; }
    [[nodiscard]] const QList<RulesPlanSkipRow>& skipRows() const { return m_skip; }
    [[nodiscard]] const QString& judgeText() const { return m_judgeText; }
    [[nodiscard]] const std::optional<QString>& committedAt() const { return m_committedAt; }

    // The edits answer whether anything changed; they announce nothing.
    bool toggleFlag(int index);
    bool toggleSkip(int index);
    // The row editor's result for the flag (or skip) row `key` at `index`; false when it moved.
    bool applyRowPatch(bool flag, int index, const QString& key,
                       const nlohmann::ordered_json& patched);
    bool applyJudgePatch(const nlohmann::ordered_json& patched);
    // Locks the rules in; nothing while a commit runs or once committed.
    void commit();

private:
    void pollNow() override;
    QCoro::Task<void> fetchPlan(bool isPoll);
    QCoro::Task<void> runCommit();

    std::shared_ptr<const OnboardingRulesPlanApi> m_api;
    PendingRequest m_commit;
    bool m_noGoals = false;
    bool m_degraded = false;
    bool m_committed = false;
    bool m_alreadyCommitted = false;
    std::optional<QString> m_commitError;
    QStringList m_floorLabels;
    QList<RulesPlanFlagRow> m_flag;
    QList<RulesPlanSkipRow> m_skip;
    QString m_judgeText;
    std::optional<QString> m_committedAt;
};

#pragma once

#include "models/onboarding_step_plan_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "state/onboarding/decisions_plan_controller.h"

#include <QSet>
#include <QString>

#include <optional>

struct RowPatchResult;

// The onboarding step "decisions-plan": the rules the assistant proposes to follow, in groups,
// over a floor of commitments it keeps in every case and one text on how it judges everything
// else. While the service is still generating the plan the page reads it again 4 s after each
// answer (one read at a time; answers that arrive once the plan shows are dropped). The user
// unticks, ticks and rewrites rules and locks them in; 600 ms later the page hands back to the
// walker. The state lives in the controller.
class OnboardingDecisionsPlanPage final : public OnboardingPlanStepPage {
    Q_OBJECT
public:
    static constexpr auto kWarmingLine =
        "Working out the rules I'll follow for you. This takes a minute.";
    static constexpr auto kCommitFailed = DecisionsPlanController::kCommitFailed;
    static constexpr auto kAlreadyCommitted = "Already locked in from an earlier pass.";

    using Params = OnboardingPlanStepParams<DecisionsPlanController>;

    enum class View { loading, loadFailed, ready };

    explicit OnboardingDecisionsPlanPage(Params params, QWidget* parent = nullptr);
    ~OnboardingDecisionsPlanPage() override;

    [[nodiscard]] DecisionsPlanController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] bool isWarming() const { return m_controller->isWarming(); }
    [[nodiscard]] bool isCommitted() const { return m_controller->isCommitted(); }
    [[nodiscard]] bool isAlreadyCommitted() const { return m_controller->isAlreadyCommitted(); }
    [[nodiscard]] const std::optional<QString>& commitError() const
    {
        return m_controller->commitError();
    }
    [[nodiscard]] const std::optional<DecisionsPlanResponse>& plan() const
    {
        return m_controller->plan();
    }
    [[nodiscard]] const QString& judgeText() const { return m_controller->judgeText(); }
    // "Lock in these rules (N)".
    [[nodiscard]] QString commitLabel() const;

    void bootstrap();
    void toggleRow(int group, int row);
    void tickAll(int group);
    void applyRowEdit(int group, int row, const QString& rowKey, const RowPatchResult& result);
    void applyJudgeEdit(const RowPatchResult& result);
    void toggleFloor();
    void commit();

    // "Locked in on 1 Mar. I'll follow these rules from here." (local day), or "Locked in.
    // I'll follow these rules from here." when the time does not read.
    [[nodiscard]] static QString lockedInLine(const std::optional<QString>& committedAt);

private:
    void render();
    [[nodiscard]] QWidget* buildReady();
    [[nodiscard]] QWidget* buildFloor();
    [[nodiscard]] QWidget* buildJudge();

    DecisionsPlanController* m_controller = nullptr;
    bool m_floorExpanded = false;
    // Groups whose rows all show; kept while the same group keys come back.
    QSet<QString> m_showAllGroups;
};

#pragma once

#include "models/onboarding_plan_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "state/onboarding/rules_plan_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

// The onboarding step "rules-plan": the rules by which the assistant decides what to flag and
// what to skip, the junk floor that always applies and the judgement for everything else. The
// user switches rules off or on, rewrites rows through the row editor and locks the rules in;
// every row is committed, switched off ones with "selected": false. While the service is still
// preparing the plan the page polls as the plan-sheet step does. The state lives in the
// controller.
class OnboardingRulesPlanPage final : public OnboardingPlanStepPage {
    Q_OBJECT
public:
    static constexpr auto kWarmingLine = "Working out the rules I'll follow. This takes a minute.";
    static constexpr auto kCommitFailed = RulesPlanController::kCommitFailed;

    using Params = OnboardingPlanStepParams<RulesPlanController>;

    enum class View { loading, noGoals, loadFailed, ready };

    explicit OnboardingRulesPlanPage(Params params, QWidget* parent = nullptr);
    ~OnboardingRulesPlanPage() override;

    [[nodiscard]] RulesPlanController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] bool isCommitted() const { return m_controller->isCommitted(); }
    [[nodiscard]] bool isAlreadyCommitted() const { return m_controller->isAlreadyCommitted(); }
    [[nodiscard]] const std::optional<QString>& commitError() const
    {
        return m_controller->commitError();
    }
    [[nodiscard]] const QList<RulesPlanFlagRow>& flagRows() const
    {
        return m_controller->flagRows();
    }
    [[nodiscard]] const QList<RulesPlanSkipRow>& skipRows() const
    {
        return m_controller->skipRows();
    }
    [[nodiscard]] const QString& judgeText() const { return m_controller->judgeText(); }

    void bootstrap();
    void toggleFlag(int index);
    void toggleSkip(int index);
    void commit();

    // "Locked in on 5 Mar. I'll follow these from here." or "Locked in. I'll follow these from
    // here.".
    [[nodiscard]] static QString lockedInLine(const std::optional<QString>& committedAt);

private:
    void render();
    [[nodiscard]] QWidget* buildReady();
    [[nodiscard]] QWidget* buildFloor();
    [[nodiscard]] QWidget* buildRuleRow(bool flag, int index);
    [[nodiscard]] QWidget* buildStreamChips(const QStringList& streams) const;

    RulesPlanController* m_controller = nullptr;
    bool m_floorExpanded = false;
};

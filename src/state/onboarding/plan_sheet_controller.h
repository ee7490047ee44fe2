#pragma once

#include "models/onboarding_plan_records.h"
#include "state/onboarding/onboarding_step_controller.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class OnboardingPlanSheetApi;

// The state of the onboarding step "plan-sheets": one sheet per plan the service prepared, each
// with the user's edits, its answers and its approval. Once every sheet is approved the step
// leaves for the walker (600 ms later, only under "/onboarding/"). While the service is still
// working the plans out the sheets are read again 4 s after each answer: never two reads at
// once, only the newest applied, and a poll's answer once the sheets show changes nothing.
// UI thread only; lifetime as OnboardingStepController.
class PlanSheetController final : public OnboardingStepController {
    Q_OBJECT
public:
    static constexpr auto kApproveFailed = "Something went wrong. Please try again.";

    // One sheet's editing state.
    struct SheetState {
        PlanSheet sheet;
        bool busy = false;
        bool alreadyApproved = false;
        std::optional<QString> error;
        // The threshold row being typed (at most one per sheet) and its text.
        std::optional<QString> editingKey;
        QString valueText;
        // A budget question's "Yes" (true) or "Not for now" (false); no entry until chosen.
        QHash<QString, bool> budgetChoice;
        QHash<QString, QString> budgetAmount;
    };

    explicit PlanSheetController(Inputs inputs, QObject* parent = nullptr);
    ~PlanSheetController() override;

    // The first load and "Try again": the goal names and the sheets.
    void bootstrap();
    // The full reload the row editor runs after a conflict.
    void reload();
    // Approves sheet `index`; nothing while it is busy, once approved or with a question open.
    void approve(int index);

    [[nodiscard]] bool hasNoGoals() const { return m_noGoals; }
    [[nodiscard]] bool isDegraded() const { return m_degraded; }
    [[nodiscard]] const QList<SheetState>& sheets() const { return m_sheets; }
    // The sheet the page edits in place (nothing is sent before its approval); null for a bad
    // index.
    [[nodiscard]] SheetState* editableSheet(int index);
    [[nodiscard]] bool allApproved() const;
    [[nodiscard]] const QHash<QString, QString>& goalNames() const { return m_goalNames; }

    [[nodiscard]] static SheetState makeSheetState(PlanSheet sheet);
    // Writes the budget choices into the questions: "no", "yes" or "yes:<digits>".
    static void foldBudgetAnswers(SheetState& state);
    [[nodiscard]] static bool allQuestionsAnswered(const SheetState& state);

Q_SIGNALS:
    // The goal names came; the sheets may name their goals now.
    void goalNamesChanged();

private:
    void pollNow() override;
    QCoro::Task<void> fetchSheets(bool isPoll);
    QCoro::Task<void> fetchGoalNames();
    QCoro::Task<void> runApprove(int index);

    std::shared_ptr<const OnboardingPlanSheetApi> m_api;
    bool m_noGoals = false;
    bool m_degraded = false;
    QList<SheetState> m_sheets;
    QHash<QString, QString> m_goalNames;
};

#pragma once

#include "models/onboarding_plan_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "state/onboarding/plan_sheet_controller.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

// The onboarding step "plan-sheets": one card per plan the service prepared for the goals that
// need the assistant to act. The user changes numbers and picks, answers the questions and
// approves each sheet; once every sheet is approved the page hands back to the walker (600 ms
// later, and only under "/onboarding/"). While the service is still working the plans out the
// page shows a placeholder and reads again 4 s after each answer: never two reads at once, and
// only the newest read is applied, so an answer that arrives after the sheets showed changes
// nothing. The state lives in the controller.
class OnboardingPlanSheetPage final : public OnboardingPlanStepPage {
    Q_OBJECT
public:
    static constexpr auto kWarmingLine = "Working out your plans. This takes a minute.";
    static constexpr auto kAlreadyApproved = "Already approved earlier. Nothing more to do here.";
    static constexpr auto kApproveFailed = PlanSheetController::kApproveFailed;

    using Params = OnboardingPlanStepParams<PlanSheetController>;
    using SheetState = PlanSheetController::SheetState;

    enum class View { loading, noGoals, loadFailed, ready };

    explicit OnboardingPlanSheetPage(Params params, QWidget* parent = nullptr);
    ~OnboardingPlanSheetPage() override;

    [[nodiscard]] PlanSheetController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] bool isWarming() const { return m_controller->isWarming(); }
    [[nodiscard]] bool isDegraded() const { return m_controller->isDegraded(); }
    [[nodiscard]] const QList<SheetState>& sheets() const { return m_controller->sheets(); }
    [[nodiscard]] bool allApproved() const { return m_controller->allApproved(); }

    void bootstrap();
    void approve(int index);
    // The full reload the row editor runs after a conflict.
    void reload();

    // Built-in options of a choice row, by its key.
    [[nodiscard]] static QStringList choiceRowOptions(const QString& key);
    // The phrase of a ladder step's tone word.
    [[nodiscard]] static QString ladderStepTone(const QString& tone);
    // The order the steps of a follow-up ladder are shown in: keys that are whole numbers (the
    // steps' days) by their value, first; any other keys after them in text order.
    [[nodiscard]] static QStringList ladderKeyOrder(QStringList keys);
    // "Day 3: a friendly reminder by email" from "3|email|polite"; none for an empty day.
    [[nodiscard]] static std::optional<QString> ladderStepLine(const QString& step);
    // "Locked in on 7 Mar." or "Locked in.".
    [[nodiscard]] static QString lockedInLine(const std::optional<QString>& approvedAt);
    [[nodiscard]] static SheetState makeSheetState(PlanSheet sheet)
    {
        return PlanSheetController::makeSheetState(std::move(sheet));
    }
    // Writes the budget choices into the questions: "no", "yes" or "yes:<digits>".
    static void foldBudgetAnswers(SheetState& state)
    {
        PlanSheetController::foldBudgetAnswers(state);
    }
    [[nodiscard]] static bool allQuestionsAnswered(const SheetState& state)
    {
        return PlanSheetController::allQuestionsAnswered(state);
    }

private:
    void render();
    [[nodiscard]] QWidget* buildReady();
    [[nodiscard]] QWidget* buildSheetCard(int index);
    [[nodiscard]] QWidget* buildApprovedCard(const SheetState& state);
    [[nodiscard]] QWidget* buildRowContent(int index, const PlanSheetRow& row);
    [[nodiscard]] QWidget* buildRow(int index, const PlanSheetRow& row);
    [[nodiscard]] QWidget* buildQuestion(int index, const PlanSheetQuestion& question);
    [[nodiscard]] QWidget* buildGoalChips(const QStringList& goalIds) const;
    void startEdit(int index, const QString& key);
    void commitEdit(int index);

    PlanSheetController* m_controller = nullptr;
};

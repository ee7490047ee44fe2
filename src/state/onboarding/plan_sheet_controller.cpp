#include "state/onboarding/plan_sheet_controller.h"

#include "services/rest/onboarding/onboarding_plan_apis.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <algorithm>

PlanSheetController::PlanSheetController(Inputs inputs, QObject* parent)
    : OnboardingStepController(std::move(inputs), parent)
    , m_api(std::make_shared<const OnboardingPlanSheetApi>(client()))
{
}

PlanSheetController::~PlanSheetController() = default;

PlanSheetController::SheetState* PlanSheetController::editableSheet(int index)
{
    return index >= 0 && index < m_sheets.size() ? &m_sheets[index] : nullptr;
}

bool PlanSheetController::allApproved() const
{
    return !m_sheets.isEmpty() && std::all_of(m_sheets.cbegin(), m_sheets.cend(),
                                              [](const SheetState& s) { return s.sheet.approved; });
}

PlanSheetController::SheetState PlanSheetController::makeSheetState(PlanSheet sheet)
{
    SheetState state;
    for (const PlanSheetQuestion& question : sheet.questions) {
        if (!question.isBudget()) {
            continue;
        }
        state.budgetAmount.insert(question.key, QString());
        const QString answer = question.answer.value_or(QString());
        if (answer.startsWith(QLatin1String("yes"))) {
            state.budgetChoice.insert(question.key, true);
            const QStringList parts = answer.split(QLatin1Char(':'));
            if (parts.size() >= 2 && !parts.at(1).trimmed().isEmpty()) {
                state.budgetAmount.insert(question.key, parts.at(1).trimmed());
            }
        } else if (answer == QLatin1String("no")) {
            state.budgetChoice.insert(question.key, false);
        }
    }
    state.sheet = std::move(sheet);
    return state;
}

void PlanSheetController::foldBudgetAnswers(SheetState& state)
{
    for (PlanSheetQuestion& question : state.sheet.questions) {
        if (!question.isBudget() || !state.budgetChoice.contains(question.key)) {
            continue;
        }
        if (!state.budgetChoice.value(question.key)) {
            question.answer = QStringLiteral("no");
            continue;
        }
        QString digits;
        for (const QChar c : state.budgetAmount.value(question.key)) {
            if (c.isDigit()) {
                digits.append(c);
            }
        }
        question.answer =
            digits.isEmpty() ? QStringLiteral("yes") : QStringLiteral("yes:") + digits;
    }
}

bool PlanSheetController::allQuestionsAnswered(const SheetState& state)
{
    for (const PlanSheetQuestion& question : state.sheet.questions) {
        if (question.isBudget()) {
            if (!state.budgetChoice.contains(question.key)) {
                return false;
            }
        } else if (!question.answer) {
            return false;
        }
    }
    return true;
}

// ---- loading ----------------------------------------------------------------------------

void PlanSheetController::bootstrap()
{
    startLoading();
    m_noGoals = false;
    Q_EMIT changed();
    AsyncErrors::detach(fetchGoalNames());
    AsyncErrors::detach(fetchSheets(false));
}

void PlanSheetController::reload()
{
    AsyncErrors::detach(fetchSheets(false));
}

QCoro::Task<void> PlanSheetController::fetchGoalNames()
{
    auto outcome = co_await readGoalNames(50);
    if (outcome.dropped() || !outcome.value()) {
        co_return;
    }
    m_goalNames = std::move(*outcome.value());
    Q_EMIT goalNamesChanged();
}

void PlanSheetController::pollNow()
{
    AsyncErrors::detach(fetchSheets(true));
}

QCoro::Task<void> PlanSheetController::fetchSheets(bool isPoll)
{
    const std::shared_ptr<const OnboardingPlanSheetApi> api = m_api;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api] { return api->getPlanSheets(); };
    std::optional<PlanRead<PlanSheetsResponse>> read =
        co_await readPlan<PlanSheetsResponse>(isPoll, std::move(call));
    // A poll answer that arrives once the page no longer waits changes nothing.
    if (!read || (isPoll && !isWarming())) {
        co_return;
    }
    if (read->plan && read->plan->generating) {
        showWarming();
        Q_EMIT changed();
        co_return;
    }
    if (read->plan) {
        endWaiting();
        m_degraded = read->plan->degraded;
        QList<SheetState> states;
        for (PlanSheet& sheet : read->plan->sheets) {
            states.append(makeSheetState(std::move(sheet)));
        }
        m_sheets = std::move(states);
        Q_EMIT changed();
        co_return;
    }
    if (failedWith<PlanSheetsNoGoalsException>(read->error)) {
        endWaiting();
        m_noGoals = true;
        Q_EMIT changed();
        co_return;
    }
    const QString failure = AsyncErrors::describe(read->error);
    if (isPoll) {
        debugPrint(lcOnboarding(),
                   QStringLiteral("[PlanSheetPage] poll error (non-fatal): ") + failure);
    }
    showReadFailure(isPoll, failure);
    if (!isPoll) {
        Q_EMIT changed();
    }
}

// ---- approve ----------------------------------------------------------------------------

void PlanSheetController::approve(int index)
{
    if (index < 0 || index >= m_sheets.size()) {
        return;
    }
    const SheetState& state = m_sheets.at(index);
    if (state.busy || state.sheet.approved || !allQuestionsAnswered(state)) {
        return;
    }
    AsyncErrors::detach(runApprove(index));
}

QCoro::Task<void> PlanSheetController::runApprove(int index)
{
    SheetState& state = m_sheets[index];
    foldBudgetAnswers(state);
    state.busy = true;
    state.error.reset();
    state.editingKey.reset();
    const QString sheetId = state.sheet.sheetId;
    const quint64 version = planVersion();
    const std::shared_ptr<const OnboardingPlanSheetApi> api = m_api;
    QCoro::Task<RequestOutcome<PlanSheetApproveResult>> approving =
        m_requests.run([api, sheetId, rows = state.sheet.rows, questions = state.sheet.questions] {
            return api->approvePlanSheet(sheetId, rows, questions);
        });
    Q_EMIT changed();
    auto outcome = co_await std::move(approving);
    if (outcome.dropped()) {
        co_return;
    }
    // The sheets were replaced by a reload meanwhile: this state is gone.
    if (version != planVersion() || index >= m_sheets.size() ||
        m_sheets.at(index).sheet.sheetId != sheetId) {
        co_return;
    }
    SheetState& now = m_sheets[index];
    now.busy = false;
    if (outcome.succeeded()) {
        now.sheet.approved = true;
        now.sheet.approvedAt = outcome.value().approvedAt;
    } else {
        try {
            outcome.rethrow();
        } catch (const PlanSheetAlreadyApprovedException&) {
            now.sheet.approved = true;
            now.alreadyApproved = true;
        } catch (const PlanSheetValidationException& failure) {
            now.error = failure.message;
        } catch (...) {
            now.error = QString::fromUtf8(kApproveFailed);
        }
    }
    Q_EMIT changed();
    if (now.sheet.approved && allApproved()) {
        returnToWalker();
    }
}

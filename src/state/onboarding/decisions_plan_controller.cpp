#include "state/onboarding/decisions_plan_controller.h"

#include "models/onboarding_plan_records.h"
#include "services/rest/onboarding/onboarding_step_plan_apis.h"
#include "utils/async_errors.h"

DecisionsPlanController::DecisionsPlanController(Inputs inputs, QObject* parent)
    : OnboardingStepController(std::move(inputs), parent)
    , m_api(std::make_shared<const OnboardingDecisionsPlanApi>(client()))
{
}

DecisionsPlanController::~DecisionsPlanController() = default;

void DecisionsPlanController::bootstrap()
{
    cancelPoll();
    startLoading();
    setWarming(false);
    Q_EMIT changed();
    AsyncErrors::detach(fetchPlan(false));
}

void DecisionsPlanController::pollNow()
{
    AsyncErrors::detach(fetchPlan(true));
}

QCoro::Task<void> DecisionsPlanController::fetchPlan(bool isPoll)
{
    const std::shared_ptr<const OnboardingDecisionsPlanApi> api = m_api;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api] { return api->getDecisionsPlan(); };
    std::optional<PlanRead<DecisionsPlanResponse>> read =
        co_await readPlan<DecisionsPlanResponse>(isPoll, std::move(call));
    // A poll's answer once the plan shows changes nothing.
    if (!read || (isPoll && !isWarming())) {
        co_return;
    }
    if (read->plan && read->plan->generating) {
        showWarming();
        Q_EMIT changed();
        co_return;
    }
    if (read->plan) {
        DecisionsPlanResponse& plan = *read->plan;
        endWaiting();
        m_degraded = plan.degraded;
        m_degradedReason = plan.degradedReason;
        m_judgeText = plan.judgeText;
        m_commitTime = plan.committedAt;
        m_committed = plan.committedAt.has_value();
        m_plan = std::move(plan);
        Q_EMIT changed();
        co_return;
    }
    // A failed poll is silent; the next one follows as usual.
    showReadFailure(isPoll, AsyncErrors::describe(read->error));
    if (!isPoll) {
        Q_EMIT changed();
    }
}

bool DecisionsPlanController::toggleRow(int group, int row)
{
    if (!m_plan || m_committed || group < 0 || group >= m_plan->groups.size()) {
        return false;
    }
    QList<DecisionRowDto>& rows = m_plan->groups[group].rows;
    if (row < 0 || row >= rows.size()) {
        return false;
    }
    rows[row].ticked = !rows.at(row).ticked;
    return true;
}

bool DecisionsPlanController::tickAll(int group)
{
    if (!m_plan || m_committed || group < 0 || group >= m_plan->groups.size()) {
        return false;
    }
    for (DecisionRowDto& row : m_plan->groups[group].rows) {
        row.ticked = true;
    }
    return true;
}

bool DecisionsPlanController::applyRowEdit(int group, int row, const QString& rowKey,
                                           const RowPatchResult& result)
{
    if (!m_plan || group < 0 || group >= m_plan->groups.size()) {
        return false;
    }
    QList<DecisionRowDto>& rows = m_plan->groups[group].rows;
    if (row < 0 || row >= rows.size() || rows.at(row).rowKey != rowKey) {
        return false;
    }
    rows[row].applyPatch(result.patched);
    return true;
}

bool DecisionsPlanController::applyJudgeEdit(const RowPatchResult& result)
{
    const auto it = result.patched.find("text");
    if (it == result.patched.end() || !it->is_string()) {
        return false;
    }
    m_judgeText = QString::fromStdString(it->get<std::string>());
    return true;
}

void DecisionsPlanController::commit()
{
    if (!m_plan || isCommitting() || m_committed) {
        return;
    }
    AsyncErrors::detach(runCommit());
}

QCoro::Task<void> DecisionsPlanController::runCommit()
{
    m_commitError.reset();
    const std::shared_ptr<const OnboardingDecisionsPlanApi> api = m_api;
    QCoro::Task<RequestOutcome<DecisionsPlanCommitResult>> committing =
        m_commit.run([api, groups = m_plan->commitGroups(), judge = m_judgeText] {
            return api->commitDecisionsPlan(groups, judge);
        });
    Q_EMIT changed();
    auto outcome = co_await std::move(committing);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        m_committed = true;
        m_commitTime = outcome.value().committedAt;
    } else if (failedWith<DecisionsPlanConflictException>(outcome.error())) {
        m_committed = true;
        m_alreadyCommitted = true;
    } else {
        m_commitError = QString::fromUtf8(kCommitFailed);
    }
    Q_EMIT changed();
    if (m_committed) {
        returnToWalker();
    }
}

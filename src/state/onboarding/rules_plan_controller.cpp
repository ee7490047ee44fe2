#include "state/onboarding/rules_plan_controller.h"

#include "services/rest/onboarding/onboarding_plan_apis.h"
#include "utils/async_errors.h"

namespace {

using Json = nlohmann::ordered_json;

QStringList rulesPlanTexts(const Json& list)
{
    QStringList out;
    for (const Json& item : list) {
        if (item.is_string()) {
            out.append(QString::fromStdString(item.get<std::string>()));
        }
    }
    return out;
}

// Copies the patched keys of the right type into a rule row.
template <class Row> void rulesPlanApplyPatch(Row& row, const Json& patched, bool withFlagKeys)
{
    const auto text = [&](const char* key, QString& into) {
        const auto it = patched.find(key);
        if (it != patched.end() && it->is_string()) {
            into = QString::fromStdString(it->template get<std::string>());
        }
    };
    text("condition", row.condition);
    const auto streams = patched.find("streams");
    if (streams != patched.end() && streams->is_array()) {
        row.streams = rulesPlanTexts(*streams);
    }
    const auto selected = patched.find("selected");
    if (selected != patched.end() && selected->is_boolean()) {
        row.selected = selected->template get<bool>();
    }
    if constexpr (requires {
                      row.matters;
                      row.action;
                  }) {
        if (withFlagKeys) {
            text("matters", row.matters);
            text("action", row.action);
        }
    }
}

} // namespace

RulesPlanController::RulesPlanController(Inputs inputs, QObject* parent)
    : OnboardingStepController(std::move(inputs), parent)
    , m_api(std::make_shared<const OnboardingRulesPlanApi>(client()))
{
}

RulesPlanController::~RulesPlanController() = default;

void RulesPlanController::bootstrap()
{
    cancelPoll();
    startLoading();
    setWarming(false);
    m_noGoals = false;
    Q_EMIT changed();
    AsyncErrors::detach(fetchPlan(false));
}

void RulesPlanController::pollNow()
{
    AsyncErrors::detach(fetchPlan(true));
}

QCoro::Task<void> RulesPlanController::fetchPlan(bool isPoll)
{
    const std::shared_ptr<const OnboardingRulesPlanApi> api = m_api;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api] { return api->getRulesPlan(); };
    const std::optional<PlanRead<RulesPlanData>> read =
        co_await readPlan<RulesPlanData>(isPoll, std::move(call));
    // A poll's answer once the rules show changes nothing.
    if (!read || (isPoll && !isWarming())) {
        co_return;
    }
    if (read->plan && read->plan->generating) {
        showWarming();
        Q_EMIT changed();
        co_return;
    }
    if (read->plan) {
        const RulesPlanData& plan = *read->plan;
        endWaiting();
        m_degraded = plan.degraded;
        m_floorLabels = plan.floorLabels;
        m_flag = plan.flag;
        m_skip = plan.skip;
        m_judgeText = plan.judgeText;
        m_committedAt = plan.committedAt;
        m_committed = plan.committedAt.has_value();
        Q_EMIT changed();
        co_return;
    }
    if (failedWith<RulesPlanNoGoalsException>(read->error)) {
        endWaiting();
        m_noGoals = true;
        Q_EMIT changed();
        co_return;
    }
    showReadFailure(isPoll, AsyncErrors::describe(read->error));
    if (!isPoll) {
        Q_EMIT changed();
    }
}

bool RulesPlanController::toggleFlag(int index)
{
    if (m_committed || index < 0 || index >= m_flag.size()) {
        return false;
    }
    m_flag[index].selected = !m_flag[index].selected;
    return true;
}

bool RulesPlanController::toggleSkip(int index)
{
    if (m_committed || index < 0 || index >= m_skip.size()) {
        return false;
    }
    m_skip[index].selected = !m_skip[index].selected;
    return true;
}

bool RulesPlanController::applyRowPatch(bool flag, int index, const QString& key,
                                        const Json& patched)
{
    if (flag && index >= 0 && index < m_flag.size() && m_flag.at(index).key == key) {
        rulesPlanApplyPatch(m_flag[index], patched, true);
        return true;
    }
    if (!flag && index >= 0 && index < m_skip.size() && m_skip.at(index).key == key) {
        rulesPlanApplyPatch(m_skip[index], patched, false);
        return true;
    }
    return false;
}

bool RulesPlanController::applyJudgePatch(const Json& patched)
{
    const auto it = patched.find("text");
    if (it == patched.end() || !it->is_string()) {
        return false;
    }
    m_judgeText = QString::fromStdString(it->get<std::string>());
    return true;
}

void RulesPlanController::commit()
{
    if (isCommitting() || m_committed) {
        return;
    }
    AsyncErrors::detach(runCommit());
}

QCoro::Task<void> RulesPlanController::runCommit()
{
    m_commitError.reset();
    const std::shared_ptr<const OnboardingRulesPlanApi> api = m_api;
    QCoro::Task<RequestOutcome<CommitRulesPlanResult>> committing =
        m_commit.run([api, flag = m_flag, skip = m_skip, judge = m_judgeText] {
            return api->commitRulesPlan(flag, judge, skip);
        });
    Q_EMIT changed();
    auto outcome = co_await std::move(committing);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        m_committed = true;
        m_committedAt = outcome.value().committedAt;
    } else {
        try {
            outcome.rethrow();
        } catch (const RulesPlanConflictException&) {
            m_committed = true;
            m_alreadyCommitted = true;
        } catch (const RulesPlanValidationException& failure) {
            m_commitError = failure.message;
        } catch (...) {
            m_commitError = QString::fromUtf8(kCommitFailed);
        }
    }
    Q_EMIT changed();
    if (m_committed) {
        returnToWalker();
    }
}

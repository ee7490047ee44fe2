#include "state/decisions/decision_detail_controller.h"

#include "utils/async_errors.h"
#include "utils/log_categories.h"

#include <QLoggingCategory>

namespace {

const QString kCouldNotSave = QStringLiteral("Couldn't save");
const QString kTryAgain = QStringLiteral("Please try again.");

QString detailErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

DecisionDetailController::DecisionDetailController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_id(std::move(inputs.id))
    , m_repository(std::move(inputs.repository))
{
}

DecisionDetailController::~DecisionDetailController() = default;

std::optional<Decision> DecisionDetailController::rule() const
{
    if (!m_rule) {
        return std::nullopt;
    }
    return m_rule->copyWith({.actions = m_actions.shown()});
}

QCoro::Task<void> DecisionDetailController::load()
{
    m_phase = Phase::loading;
    Q_EMIT changed();
    auto outcome = co_await m_load.run([this] { return m_repository.getDecision(m_id); });
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        qCWarning(lcOffice).noquote()
            << "[DecisionDetailPage] Error loading decision:" << detailErrorText(outcome.error());
    }
    if (outcome.succeeded() && outcome.value()) {
        m_rule = *outcome.value();
        m_actions = DecisionActionQueue(m_rule->actions());
        m_phase = Phase::shown;
    } else {
        m_rule.reset();
        m_phase = Phase::notFound;
    }
    Q_EMIT changed();
    if (m_phase == Phase::shown) {
        AsyncErrors::detach(loadExecutions());
    }
}

QCoro::Task<void> DecisionDetailController::loadExecutions()
{
    auto running =
        m_executionsRequest.run([this] { return m_repository.getDecisionExecutions(m_id); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    m_executions = outcome.succeeded() ? outcome.value() : QList<DecisionExecution>();
    Q_EMIT changed();
}

void DecisionDetailController::adopt(const Decision& reply)
{
    Decision next = reply;
    if (m_rule && m_priority.isPending()) {
        next = next.copyWith({.priority = m_rule->priority()});
    }
    if (m_rule && m_alerts.isPending()) {
        next = next.copyWith({.alertsOperator = m_rule->alertsOperator()});
    }
    m_rule = std::move(next);
}

QCoro::Task<void> DecisionDetailController::toggleStatus()
{
    if (!m_rule || m_toggle.isPending()) {
        co_return;
    }
    const DecisionStatus next = m_rule->status() == DecisionStatus::ACTIVE ? DecisionStatus::PAUSED
                                                                           : DecisionStatus::ACTIVE;
    auto running =
        m_toggle.run([this, next] { return m_repository.toggleDecisionStatus(m_id, next); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        qCWarning(lcOffice).noquote()
            << "[DecisionDetailPage] Error toggling status:" << detailErrorText(outcome.error());
    }
    if (outcome.succeeded() && outcome.value()) {
        adopt(*outcome.value());
        Q_EMIT changed();
        if (next == DecisionStatus::ACTIVE) {
            Q_EMIT feedback(Feedback::success, QStringLiteral("Rule turned on"), {});
        } else {
            Q_EMIT feedback(Feedback::warning, QStringLiteral("Rule paused"), {});
        }
        co_return;
    }
    Q_EMIT changed();
    Q_EMIT feedback(Feedback::error, QStringLiteral("Couldn't update this rule"), {});
}

QCoro::Task<bool> DecisionDetailController::saveCondition(QString text)
{
    if (!m_rule || m_condition.isPending()) {
        co_return false;
    }
    const QString condition = text.trimmed();
    if (condition.isEmpty() || condition == m_rule->condition()) {
        co_return true;
    }
    DecisionRepository::DecisionChanges changes;
    changes.condition = condition;
    auto running =
        m_condition.run([this, changes] { return m_repository.updateDecision(m_id, changes); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return false;
    }
    if (outcome.succeeded() && outcome.value()) {
        adopt(*outcome.value());
        Q_EMIT changed();
        Q_EMIT feedback(Feedback::success, QStringLiteral("Saved"), {});
        co_return true;
    }
    Q_EMIT changed();
    Q_EMIT feedback(Feedback::error, kCouldNotSave, kTryAgain);
    co_return false;
}

QCoro::Task<void> DecisionDetailController::setPriority(DecisionPriority priority)
{
    if (!m_rule || m_rule->priority() == priority) {
        co_return;
    }
    const DecisionPriority kept = m_rule->priority();
    m_rule = m_rule->copyWith({.priority = priority});
    DecisionRepository::DecisionChanges changes;
    changes.priority = priority;
    auto running =
        m_priority.run([this, changes] { return m_repository.updateDecision(m_id, changes); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded() && outcome.value()) {
        adopt(*outcome.value());
    } else {
        if (m_rule && m_rule->priority() == priority) {
            m_rule = m_rule->copyWith({.priority = kept});
        }
        Q_EMIT feedback(Feedback::error, kCouldNotSave, kTryAgain);
    }
    Q_EMIT changed();
}

QCoro::Task<void> DecisionDetailController::setAlertsOperator(bool alerts)
{
    if (!m_rule || m_rule->alertsOperator() == alerts) {
        co_return;
    }
    m_rule = m_rule->copyWith({.alertsOperator = alerts});
    DecisionRepository::DecisionChanges changes;
    changes.alertsOperator = alerts;
    auto running =
        m_alerts.run([this, changes] { return m_repository.updateDecision(m_id, changes); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded() && outcome.value()) {
        adopt(*outcome.value());
    } else {
        if (m_rule && m_rule->alertsOperator() == alerts) {
            m_rule = m_rule->copyWith({.alertsOperator = !alerts});
        }
        Q_EMIT feedback(Feedback::error, kCouldNotSave, kTryAgain);
    }
    Q_EMIT changed();
}

QCoro::Task<bool> DecisionDetailController::saveBoundTo(QStringList tags)
{
    if (!m_rule || m_scope.isPending()) {
        co_return false;
    }
    DecisionRepository::DecisionChanges changes;
    changes.boundTo = std::move(tags);
    auto running =
        m_scope.run([this, changes] { return m_repository.updateDecision(m_id, changes); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return false;
    }
    const bool saved = outcome.succeeded() && outcome.value();
    if (saved) {
        adopt(*outcome.value());
    }
    Q_EMIT changed();
    co_return saved;
}

QCoro::Task<bool> DecisionDetailController::deleteRule()
{
    if (m_delete.isPending()) {
        co_return false;
    }
    auto running = m_delete.run([this] { return m_repository.deleteDecision(m_id); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return false;
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        qCWarning(lcOffice).noquote()
            << "[DecisionDetailPage] Error deleting decision:" << detailErrorText(outcome.error());
    }
    if (outcome.succeeded() && outcome.value()) {
        Q_EMIT feedback(Feedback::success, QStringLiteral("Rule deleted"), {});
        co_return true;
    }
    Q_EMIT feedback(Feedback::error, QStringLiteral("Couldn't delete this rule"), {});
    co_return false;
}

QCoro::Task<void> DecisionDetailController::moveAction(qsizetype from, qsizetype to)
{
    const qsizetype count = m_actions.shown().size();
    if (!m_rule || from == to || from < 0 || from >= count || to < 0 || to >= count) {
        co_return;
    }
    DecisionActionQueue::Change change{DecisionActionQueue::moving(from, to)};
    auto saving = changeActions(std::move(change));
    co_await std::move(saving);
}

QCoro::Task<void> DecisionDetailController::removeAction(qsizetype index)
{
    if (!m_rule || index < 0 || index >= m_actions.shown().size()) {
        co_return;
    }
    DecisionActionQueue::Change change{DecisionActionQueue::removingAt(index)};
    auto saving = changeActions(std::move(change));
    co_await std::move(saving);
}

QCoro::Task<void> DecisionDetailController::saveAction(std::optional<qsizetype> existingIndex,
                                                       QString prose, int relevance,
                                                       bool requiresApproval)
{
    if (!m_rule) {
        co_return;
    }
    const QList<DecisionAction> shown = m_actions.shown();
    if (existingIndex) {
        if (*existingIndex < 0 || *existingIndex >= shown.size()) {
            co_return;
        }
        const DecisionAction& edited = shown.at(*existingIndex);
        DecisionAction action(
            {edited.id(), prose, relevance, edited.sortOrder(), requiresApproval});
        DecisionActionQueue::Change change{
            DecisionActionQueue::replacingAt(*existingIndex, action),
            DecisionActionQueue::SendChoice{edited.id(), *existingIndex, requiresApproval}};
        auto saving = changeActions(std::move(change));
        co_await std::move(saving);
        co_return;
    }
    DecisionAction action({std::nullopt, prose, relevance, int(shown.size()), requiresApproval});
    DecisionActionQueue::Change change{
        DecisionActionQueue::appending(action),
        DecisionActionQueue::SendChoice{std::nullopt, -1, requiresApproval}};
    auto saving = changeActions(std::move(change));
    co_await std::move(saving);
}

QCoro::Task<void> DecisionDetailController::changeActions(DecisionActionQueue::Change change)
{
    m_actions.enqueue(std::move(change));
    Q_EMIT changed();
    co_await drainActions();
}

QCoro::Task<void> DecisionDetailController::drainActions()
{
    while (true) {
        std::optional<QList<DecisionAction>> next = m_actions.startNext();
        if (!next) {
            co_return;
        }
        auto running = m_actionSaves.run([this, list = std::move(*next)] {
            return m_repository.updateDecisionActions(list, m_id);
        });
        auto outcome = co_await std::move(running);
        if (outcome.dropped()) {
            co_return;
        }
        std::optional<QList<DecisionAction>> stored;
        if (outcome.succeeded() && outcome.value()) {
            stored = outcome.value()->actions();
        }
        const bool choiceLost = m_actions.settle(stored);
        if (stored) {
            adopt(*outcome.value());
        }
        Q_EMIT changed();
        if (!stored) {
            Q_EMIT feedback(Feedback::error, kCouldNotSave, kTryAgain);
            continue;
        }
        Q_EMIT feedback(Feedback::success, QStringLiteral("Saved"), {});
        if (choiceLost) {
            Q_EMIT feedback(Feedback::error, QStringLiteral("Saved everything else"),
                            QStringLiteral("I can't remember your send choice for this one yet."));
        }
    }
}

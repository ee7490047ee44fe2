#pragma once

#include "models/decision.h"
#include "models/decision_execution.h"
#include "repositories/decision_repository.h"
#include "services/net/request_scope.h"
#include "state/decisions/decision_action_queue.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// One standing rule on its detail page: the rule, its recent executions and every change the
// page makes to it. Status, condition, scope and deletion wait for the reply; priority, the alert
// switch and the response options show at once and are undone on failure. The response options
// are saved one change at a time, and a failed save restores only the options, so a priority or
// condition saved meanwhile survives; a reply never undoes a change still waiting.
//
// Lifetime: owned by the page. Destroying it aborts every request still running; their callers
// are told they were dropped and nothing is announced after.
class DecisionDetailController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, notFound, shown };
    enum class Feedback { success, warning, error };

    struct Inputs {
        QString id;
        DecisionRepository repository = {};
    };

    explicit DecisionDetailController(Inputs inputs, QObject* parent = nullptr);
    ~DecisionDetailController() override;

    // The rule, then its executions (not awaited). Any failure leaves no rule.
    QCoro::Task<void> load();

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    // The rule as shown: its options are the ones the page shows.
    [[nodiscard]] std::optional<Decision> rule() const;
    [[nodiscard]] const std::optional<QList<DecisionExecution>>& executions() const
    {
        return m_executions;
    }
    [[nodiscard]] bool isLoadingExecutions() const { return m_executionsRequest.isPending(); }
    [[nodiscard]] bool isToggling() const { return m_toggle.isPending(); }
    [[nodiscard]] bool isSavingCondition() const { return m_condition.isPending(); }
    [[nodiscard]] bool isSavingScope() const { return m_scope.isPending(); }
    [[nodiscard]] bool isDeleting() const { return m_delete.isPending(); }

    // Pauses an active rule, turns any other on.
    QCoro::Task<void> toggleStatus();
    // Answers whether the editor may close: true when saved, or nothing needed sending.
    QCoro::Task<bool> saveCondition(QString text);
    QCoro::Task<void> setPriority(DecisionPriority priority);
    QCoro::Task<void> setAlertsOperator(bool alerts);
    // Answers whether a rule came back; the scope section shows the feedback. One at a time: a
    // save asked for while one runs is refused (answers false) and sends nothing.
    QCoro::Task<bool> saveBoundTo(QStringList tags);
    // Answers whether the rule was deleted.
    QCoro::Task<bool> deleteRule();

    // The response options: each change shows at once and is saved after the ones before it.
    QCoro::Task<void> moveAction(qsizetype from, qsizetype to);
    QCoro::Task<void> removeAction(qsizetype index);
    // existingIndex: the option edited, or nothing to add one.
    QCoro::Task<void> saveAction(std::optional<qsizetype> existingIndex, QString prose,
                                 int relevance, bool requiresApproval);
    [[nodiscard]] bool isSavingActions() const { return m_actions.isSending(); }

Q_SIGNALS:
    void changed();
    // A toast for the user.
    void feedback(DecisionDetailController::Feedback kind, const QString& title,
                  const QString& message);

private:
    QCoro::Task<void> loadExecutions();
    QCoro::Task<void> changeActions(DecisionActionQueue::Change change);
    QCoro::Task<void> drainActions();
    // Takes a reply as the rule, keeping the values still being saved as the page shows them.
    void adopt(const Decision& reply);

    QString m_id;
    DecisionRepository m_repository;
    Phase m_phase = Phase::loading;
    std::optional<Decision> m_rule;
    std::optional<QList<DecisionExecution>> m_executions;
    DecisionActionQueue m_actions;
    PendingRequest m_load;
    PendingRequest m_executionsRequest;
    PendingRequest m_toggle;
    PendingRequest m_condition;
    PendingRequest m_priority;
    PendingRequest m_alerts;
    PendingRequest m_scope;
    PendingRequest m_delete;
    RequestScope m_actionSaves;
};

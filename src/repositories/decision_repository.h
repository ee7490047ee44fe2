#pragma once

#include "models/decision.h"
#include "models/decision_action.h"
#include "models/decision_execution.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The user's standing rules and their recorded runs. Stateless; talks through the shared
// DioClient. Every reply is read under the status envelope. Only getDecisions raises: every
// other operation logs its failure and answers nothing, false or an empty list.
class DecisionRepository final {
public:
    // The values updateDecision sends; an absent member is left out of the body.
    struct DecisionChanges {
        std::optional<QString> condition = {};
        std::optional<QStringList> boundTo = {};
        std::optional<DecisionStatus> status = {};
        std::optional<DecisionPriority> priority = {};
        std::optional<bool> alertsOperator = {};
    };

    // At most this many executions are returned.
    static constexpr int kExecutionLimit = 20;

    // "status" is sent when given, also as an empty text. A reply that is not a success gives
    // the empty page; a "data" that is not an object fails and is raised.
    [[nodiscard]] QCoro::Task<PaginatedResponse<Decision>>
    getDecisions(PaginationParams page = {}, std::optional<QString> status = std::nullopt) const;
    [[nodiscard]] QCoro::Task<std::optional<Decision>> getDecision(QString id) const;
    // Body keys in this order, each only when given: "condition", "boundTo", "status",
    // "priority", "alertsOperator". Nothing given still sends {}.
    [[nodiscard]] QCoro::Task<std::optional<Decision>>
    updateDecision(QString id, DecisionChanges changes) const;
    [[nodiscard]] QCoro::Task<std::optional<Decision>>
    toggleDecisionStatus(QString id, DecisionStatus status) const;
    // Sends {"actions": [...]} with every action in list order.
    [[nodiscard]] QCoro::Task<std::optional<Decision>>
    updateDecisionActions(QList<DecisionAction> actions, QString id) const;
    // The first kExecutionLimit executions that read, in reply order; unreadable ones are
    // skipped.
    [[nodiscard]] QCoro::Task<QList<DecisionExecution>> getDecisionExecutions(QString id) const;
    // True for every 2xx reply, an empty one included, unless its body names a "status" other
    // than "success".
    [[nodiscard]] QCoro::Task<bool> deleteDecision(QString id) const;

    // The wire text of a priority as this repository writes it: critical goes out as "URGENT".
    [[nodiscard]] static QString priorityWire(DecisionPriority priority);
};

#pragma once

#include "models/strategy.h"
#include "services/net/request_scope.h"
#include "services/rest/office/strategy_service.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// One strategy on its detail page: the record, and the lifecycle changes the page makes to it.
// One change at a time: while a transition or a delete runs, another does not start. A change
// shows the record the service sends back, without loading again.
//
// Lifetime: owned by the page. Destroying it aborts the request still running; nothing is
// announced after.
class StrategyDetailController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, failed, missing, shown };
    enum class Transition { activate, pause, resume, markAchieved, abandon };
    enum class Feedback { success, error };

    struct Inputs {
        QString id;
        StrategyService service = {};
    };

    explicit StrategyDetailController(Inputs inputs, QObject* parent = nullptr);
    ~StrategyDetailController() override;

    QCoro::Task<void> load();

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const std::optional<Strategy>& strategy() const { return m_strategy; }
    // The translated error of the last load that failed.
    [[nodiscard]] const QString& loadError() const { return m_loadError; }
    // Moves on each time another record is shown.
    [[nodiscard]] quint64 revision() const { return m_revision; }
    // A transition or a delete is running.
    [[nodiscard]] bool isBusy() const { return m_change.isPending(); }

    // Runs the transition once; the caller asks for any confirmation first.
    QCoro::Task<void> run(Transition transition);
    // Answers whether the strategy was deleted.
    QCoro::Task<bool> deleteStrategy();

Q_SIGNALS:
    void changed();
    void feedback(StrategyDetailController::Feedback kind, const QString& title,
                  const QString& message);

private:
    QString m_id;
    StrategyService m_service;
    Phase m_phase = Phase::loading;
    std::optional<Strategy> m_strategy;
    QString m_loadError;
    quint64 m_revision = 0;
    PendingRequest m_load;
    PendingRequest m_change;
};

#pragma once

#include "services/net/request_scope.h"
#include "services/rest/setup/authoring_service.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// Opens a strategy-drafting conversation for a goal and takes the user into it with a first
// message for the chat to send. One session at a time: a second press while one is opening
// opens nothing.
//
// Lifetime: owned by the page that offers it. Destroying it aborts the open still running; its
// caller is told nothing opened and there is no navigation.
class StrategySessionLauncher final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        AuthoringService authoring = AuthoringService();
        // Pushes a location onto the current one.
        std::function<void(const QString& location)> push;
    };

    explicit StrategySessionLauncher(Inputs inputs, QObject* parent = nullptr);
    ~StrategySessionLauncher() override;

    // A rework of the goal's plan (origin "restrategize"), optionally of one strategy. Gives the
    // conversation opened, none when nothing opened.
    QCoro::Task<std::optional<QString>> restrategize(QString goalId, QString goalLabel,
                                                     std::optional<QString> existingStrategyId);
    // A first strategy for the goal (origin "new").
    QCoro::Task<std::optional<QString>> strategize(QString goalId, QString goalName);

    [[nodiscard]] bool isOpening() const { return m_open.isPending(); }

Q_SIGNALS:
    void changed();
    // The session did not open; the text is for a red message bar.
    void failed(const QString& message);

private:
    QCoro::Task<std::optional<QString>> open(JsonObject context, QString hint, QString prompt,
                                             QString failure);

    AuthoringService m_authoring;
    std::function<void(const QString& location)> m_push;
    PendingRequest m_open;
};

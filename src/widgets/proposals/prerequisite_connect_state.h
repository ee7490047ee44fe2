#pragma once

#include "models/oauth_connect_target.h"
#include "widgets/proposals/prerequisite_card_state.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

class QTimer;

// The state of a prerequisite card with a connect tile: whether an in-place connection runs,
// whether the last one started from this card succeeded, and the short failure message. Held
// in the interrupt card's controller, so a redraw of the body keeps the flags and a running
// connection reports to whichever card shows the state when it ends. Interface thread only.
class PrerequisiteConnectState : public QObject, public PrerequisiteCardState {
    Q_OBJECT
public:
    static constexpr int kFailureMessageMs = 4000;

    explicit PrerequisiteConnectState(const nlohmann::ordered_json& payload,
                                      QObject* parent = nullptr);
    ~PrerequisiteConnectState() override;

    [[nodiscard]] bool isConnecting() const { return m_connecting; }
    // Final for the life of the state: the tile no longer reacts.
    [[nodiscard]] bool isConnected() const { return m_connected; }
    // Neither connecting nor connected: the tile may be tapped.
    [[nodiscard]] bool isIdle() const { return !m_connecting && !m_connected; }
    // "Couldn't connect. Try again." while it shows (4 seconds after a failed connection).
    [[nodiscard]] bool showsFailure() const;
    [[nodiscard]] static QString failureText();

    // Connects `target` in place from `context` (the card that asked); does nothing unless idle.
    // Connecting is set before the first suspension, so a second tap in the meantime finds it
    // set. A success sets connected; a failure shows the message while a card shows the state;
    // a cancelled connection goes back to idle without one.
    QCoro::Task<void> connectInPlace(QObject* context, OAuthConnectTarget target);

Q_SIGNALS:
    // The flags or the message changed; the card showing the state draws itself again.
    void changed();

private:
    bool m_connecting = false;
    bool m_connected = false;
    QTimer* m_failureTimer = nullptr;
};

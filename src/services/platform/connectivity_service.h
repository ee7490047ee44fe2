#pragma once

#include "services/platform/connectivity_source.h"

#include <QObject>

#include <qcorotask.h>

#include <memory>

// Watches the machine's connectivity and, when it comes back after being disconnected, starts
// a flush of the queued diagnostic reports (not awaited). Only the return from disconnected to
// connected triggers anything; a change between two connected kinds does not. One instance for
// the process (ServiceLocator::connectivityService()); UI thread only.
class ConnectivityService final : public QObject {
    Q_OBJECT
public:
    // Without a source, the platform's network information is used (from the network module,
    // loaded at the first init()).
    explicit ConnectivityService(std::unique_ptr<ConnectivitySource> source = nullptr,
                                 QObject* parent = nullptr);
    ~ConnectivityService() override;

    // Reads the current state and starts watching the changes (subscribing once, however often
    // it is called). Fails when the current state cannot be read.
    QCoro::Task<void> init();

    // Initially true (not disconnected).
    [[nodiscard]] bool isOnline() const { return !m_disconnected; }

Q_SIGNALS:
    void onlineChanged(bool online);
    // After onlineChanged(true) that ended a disconnected period; the flush is already started.
    void returnedOnline();

private:
    void onChanged(const QList<ConnectionKind>& kinds);
    void setDisconnected(bool disconnected);

    std::unique_ptr<ConnectivitySource> m_source;
    bool m_disconnected = false;
    bool m_subscribed = false;
};

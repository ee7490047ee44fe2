#pragma once

#include <QObject>

#include <qcorotask.h>

// Whether the machine is online, from the system's network information. Without a backend the
// state is unknown and taken as online. UI thread only.
class ConnectivityService final : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityService(QObject* parent = nullptr);

    // Starts following the system's reachability. Later calls do nothing. Never fails.
    QCoro::Task<void> init();

    [[nodiscard]] bool isOnline() const { return m_online; }

Q_SIGNALS:
    void onlineChanged(bool online);
    // After onlineChanged(true) that ended an offline period.
    void returnedOnline();

private:
    void setOnline(bool online);

    bool m_online = true;
    bool m_started = false;
};

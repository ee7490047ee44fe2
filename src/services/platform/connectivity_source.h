#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

// One kind of connection the machine has.
enum class ConnectionKind { wifi, ethernet, mobile, bluetooth, vpn, other, none };

// "wifi", "ethernet", "mobile", "bluetooth", "vpn", "other", "none".
[[nodiscard]] QString connectionKindName(ConnectionKind kind);
// "[wifi, ethernet]".
[[nodiscard]] QString connectionKindsText(const QList<ConnectionKind>& kinds);
// Empty, or every entry is none.
[[nodiscard]] bool meansDisconnected(const QList<ConnectionKind>& kinds);

// Where the machine's connection kinds come from: the platform's network information, or a
// scripted source in tests. UI thread only.
class ConnectivitySource : public QObject {
    Q_OBJECT
public:
    explicit ConnectivitySource(QObject* parent = nullptr);
    ~ConnectivitySource() override;

    // The current connection kinds; throws when the platform cannot tell.
    [[nodiscard]] virtual QCoro::Task<QList<ConnectionKind>> checkConnectivity() = 0;

Q_SIGNALS:
    // The connection kinds after a change.
    void connectivityChanged(const QList<ConnectionKind>& kinds);
};

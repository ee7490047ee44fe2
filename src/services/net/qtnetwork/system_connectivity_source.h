#pragma once

#include "services/platform/connectivity_source.h"

class QNetworkInformation;

// The connection kinds from Qt's network information: no connection at all reads as [none],
// otherwise the transport medium (other when the backend cannot tell it). The backend is
// loaded on the first check, and not looked for on Linux without NetworkManager on the system
// bus, which the default backend there needs; without one the kinds read as [other]
// (connected) and never change.
class SystemConnectivitySource final : public ConnectivitySource {
    Q_OBJECT
public:
    explicit SystemConnectivitySource(QObject* parent = nullptr);

    [[nodiscard]] QCoro::Task<QList<ConnectionKind>> checkConnectivity() override;

private:
    [[nodiscard]] static QList<ConnectionKind> kindsOf(const QNetworkInformation& info);

    bool m_connected = false;
    bool m_reportedNoBackend = false;
};

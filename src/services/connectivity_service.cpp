#include "services/connectivity_service.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <QNetworkInformation>

namespace {

// Local or site reachability cannot reach the service; unknown gets the benefit of the doubt.
bool countsAsOnline(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Unknown:
        return true;
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        return false;
    }
    return true;
}

} // namespace

ConnectivityService::ConnectivityService(QObject* parent)
    : QObject(parent)
{
}

QCoro::Task<void> ConnectivityService::init()
{
    if (m_started) {
        co_return;
    }
    m_started = true;
    if (!QNetworkInformation::loadDefaultBackend() || !QNetworkInformation::instance()) {
        consolePrint(lcNet(),
                     QStringLiteral("[ConnectivityService] No network information backend; "
                                    "assuming online"));
        co_return;
    }
    auto* info = QNetworkInformation::instance();
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                setOnline(countsAsOnline(reachability));
            });
    setOnline(countsAsOnline(info->reachability()));
}

void ConnectivityService::setOnline(bool online)
{
    if (online == m_online) {
        return;
    }
    m_online = online;
    Q_EMIT onlineChanged(online);
    if (online) {
        Q_EMIT returnedOnline();
    }
}

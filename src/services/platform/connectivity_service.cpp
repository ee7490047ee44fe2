#include "services/platform/connectivity_service.h"

#include "services/rest/diagnostics/diagnostics_reporter.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/http_access.h"
#include "utils/log_categories.h"

#include <QPointer>

#include <stdexcept>

ConnectivityService::ConnectivityService(std::unique_ptr<ConnectivitySource> source,
                                         QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
{
}

ConnectivityService::~ConnectivityService() = default;

QCoro::Task<void> ConnectivityService::init()
{
    QPointer self(this);
    if (!m_source) {
        // The system's own source comes with the network module, loaded here rather than with
        // the service (which is made at start).
        m_source.reset(HttpAccesses::createConnectivitySource(nullptr));
        if (!m_source) {
            throw std::runtime_error(HttpAccesses::errorText().toStdString());
        }
    }
    const auto kinds = co_await m_source->checkConnectivity();
    if (!self) {
        co_return;
    }
    const bool disconnected = meansDisconnected(kinds);
    consolePrint(lcNet(),
                 QStringLiteral("[ConnectivityService] Initial state: ") +
                     (disconnected ? QStringLiteral("disconnected") : QStringLiteral("connected")));
    setDisconnected(disconnected);
    if (!m_subscribed) {
        m_subscribed = true;
        connect(m_source.get(), &ConnectivitySource::connectivityChanged, this,
                &ConnectivityService::onChanged);
        consolePrint(lcNet(),
                     QStringLiteral("[ConnectivityService] Started monitoring connectivity"));
    }
}

void ConnectivityService::onChanged(const QList<ConnectionKind>& kinds)
{
    const bool disconnected = meansDisconnected(kinds);
    consolePrint(lcNet(), QStringLiteral("[ConnectivityService] Connectivity changed: ") +
                              connectionKindsText(kinds) + QStringLiteral(" (disconnected: ") +
                              (disconnected ? QStringLiteral("true") : QStringLiteral("false")) +
                              QLatin1Char(')'));
    const bool returned = m_disconnected && !disconnected;
    if (returned) {
        AsyncErrors::detach(DiagnosticsReporter::flushQueued());
    }
    setDisconnected(disconnected);
    if (returned) {
        Q_EMIT returnedOnline();
    }
}

void ConnectivityService::setDisconnected(bool disconnected)
{
    if (disconnected == m_disconnected) {
        return;
    }
    m_disconnected = disconnected;
    Q_EMIT onlineChanged(!disconnected);
}

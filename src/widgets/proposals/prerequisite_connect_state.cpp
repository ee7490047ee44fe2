#include "widgets/proposals/prerequisite_connect_state.h"

#include "models/in_place_connect_result.h"
#include "services/rest/connections/oauth_connect_launcher.h"

#include <QPointer>
#include <QTimer>

PrerequisiteConnectState::PrerequisiteConnectState(const nlohmann::ordered_json& payload,
                                                   QObject* parent)
    : QObject(parent)
    , PrerequisiteCardState(payload)
    , m_failureTimer(new QTimer(this))
{
    m_failureTimer->setSingleShot(true);
    m_failureTimer->setInterval(kFailureMessageMs);
    connect(m_failureTimer, &QTimer::timeout, this, &PrerequisiteConnectState::changed);
}

PrerequisiteConnectState::~PrerequisiteConnectState() = default;

bool PrerequisiteConnectState::showsFailure() const
{
    return m_failureTimer->isActive();
}

QString PrerequisiteConnectState::failureText()
{
    return QStringLiteral("Couldn't connect. Try again.");
}

QCoro::Task<void> PrerequisiteConnectState::connectInPlace(QObject* context,
                                                           OAuthConnectTarget target)
{
    if (!isIdle()) {
        co_return;
    }
    m_connecting = true;
    m_failureTimer->stop();
    Q_EMIT changed();
    QPointer<PrerequisiteConnectState> self(this);
    const InPlaceConnectResult result = co_await runInPlaceConnect(context, std::move(target));
    // The interrupt card (and its controller, which holds this state) may be gone.
    if (!self) {
        co_return;
    }
    m_connecting = false;
    m_connected = result == InPlaceConnectResult::success;
    if (result == InPlaceConnectResult::failed && isMounted()) {
        m_failureTimer->start();
    }
    Q_EMIT changed();
}

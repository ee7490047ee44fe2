#include "state/active_screen_context.h"

ActiveScreenContext::ActiveScreenContext(QObject* parent)
    : QObject(parent)
{
    m_notifyTimer.setSingleShot(true);
    m_notifyTimer.setInterval(0);
    connect(&m_notifyTimer, &QTimer::timeout, this, [this] {
        if (!m_disposed) {
            Q_EMIT changed();
        }
    });
}

void ActiveScreenContext::setBuilder(BuilderPtr builder, std::optional<QString> route)
{
    if (builder == m_builder && route == m_route) {
        return;
    }
    m_builder = std::move(builder);
    m_route = m_builder ? std::move(route) : std::nullopt;
    notifySafely();
}

void ActiveScreenContext::clearBuilder(const BuilderPtr& own)
{
    if (own && own == m_builder) {
        setBuilder(nullptr);
    }
}

std::optional<ScreenSnapshot> ActiveScreenContext::snapshotForRoute(const QString& path) const
{
    if (!m_builder || !*m_builder) {
        return std::nullopt;
    }
    if (m_route && *m_route != path) {
        return std::nullopt;
    }
    // Copy first: the builder may set another builder while it runs.
    const BuilderPtr builder = m_builder;
    return (*builder)();
}

void ActiveScreenContext::dispose()
{
    m_disposed = true;
    m_notifyTimer.stop();
}

void ActiveScreenContext::notifySafely()
{
    // A running timer already covers this change.
    if (!m_disposed && !m_notifyTimer.isActive()) {
        m_notifyTimer.start();
    }
}

#include "app/app_router.h"

#include "app/start_page.h"
#include "state/auth_state.h"

#include <memory>

std::unique_ptr<AppRouter> AppRouter::createRouter()
{
    return std::unique_ptr<AppRouter>(new AppRouter);
}

AppRouter::AppRouter() : m_location(QStringLiteral("/login"))
{
    connect(&authState(), &AuthState::changed, this, [this] { go(m_location); });
}

QString AppRouter::redirect(const QString& location) const
{
    if (!authState().isAuthenticated()) {
        return QStringLiteral("/login");
    }
    return location == QLatin1String("/login") ? QStringLiteral("/dashboard") : location;
}

void AppRouter::go(const QString& location)
{
    const QString next = redirect(location);
    if (next == m_location) {
        return;
    }
    m_location = next;
    Q_EMIT locationChanged(m_location);
}

QWidget* AppRouter::buildPage() const
{
    return new StartPage(m_location);
}

#include "state/navigation_history.h"

#include "state/location_router.h"

#include <QTimer>

#include <array>

namespace {
constexpr std::array kResetLocations{"/login", "/switching", "/onboarding", "/collect-email"};
} // namespace

NavigationHistory& NavigationHistory::instance()
{
    static NavigationHistory history(shellDepthObserver());
    return history;
}

ShellDepthObserver& NavigationHistory::shellDepthObserver()
{
    static ShellDepthObserver observer;
    return observer;
}

NavigationHistory::NavigationHistory(ShellDepthObserver& observer)
    : m_observer(observer)
    , m_stampContext(std::make_unique<QObject>())
{
}

NavigationHistory::~NavigationHistory()
{
    QObject::disconnect(m_connection);
}

bool NavigationHistory::isReset(const QString& location)
{
    // The path decides: the switching page is always opened with a query ("?target=...").
    const QString path = location.section(QLatin1Char('?'), 0, 0);
    for (const char* reset : kResetLocations) {
        const QLatin1String prefix(reset);
        if (path == prefix || path.startsWith(prefix + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

void NavigationHistory::detach()
{
    QObject::disconnect(m_connection);
    m_connection = {};
    m_router.clear();
    m_entries.clear();
    m_goingBack = false;
}

void NavigationHistory::attach(LocationRouter* router)
{
    detach();
    if (!router) {
        return;
    }
    m_router = router;
    record(router->location());
    m_connection = QObject::connect(router, &LocationRouter::locationChanged, m_stampContext.get(),
                                    [this] { onRouteChanged(); });
}

void NavigationHistory::onRouteChanged()
{
    if (m_router) {
        record(m_router->location());
    }
}

void NavigationHistory::record(const QString& location)
{
    if (location.isEmpty()) {
        return;
    }
    if (isReset(location)) {
        m_entries.clear();
        m_goingBack = false;
        return;
    }
    if (!m_entries.empty() && m_entries.back().location == location) {
        return;
    }
    bool steppedBack = false;
    if (m_goingBack) {
        m_goingBack = false;
        if (m_entries.size() >= 2 && m_entries[m_entries.size() - 2].location == location) {
            m_entries.pop_back();
            steppedBack = true;
        }
    }
    if (!steppedBack) {
        m_entries.push_back({location, std::nullopt, m_nextSerial++});
        while (m_entries.size() > static_cast<std::size_t>(kMaxEntries)) {
            m_entries.pop_front();
        }
    }
    stampCurrent();
}

void NavigationHistory::stampCurrent()
{
    if (m_entries.empty()) {
        return;
    }
    const std::uint64_t serial = m_entries.back().serial;
    // After the frame of the change: the shell navigator has its new pages by then.
    QTimer::singleShot(0, m_stampContext.get(), [this, serial] {
        if (!m_entries.empty() && m_entries.back().serial == serial) {
            m_entries.back().shellDepth = m_observer.depth();
        }
    });
}

std::optional<QString> NavigationHistory::previousLocation() const
{
    if (m_entries.size() < 2) {
        return std::nullopt;
    }
    return m_entries[m_entries.size() - 2].location;
}

void NavigationHistory::goBack()
{
    const auto previous = previousLocation();
    if (!m_router || !previous) {
        return;
    }
    m_goingBack = true;
    m_router->goTo(*previous);
}

bool NavigationHistory::hasOverlayOnTop()
{
    if (m_entries.empty() || !m_entries.back().shellDepth) {
        return false;
    }
    Entry& newest = m_entries.back();
    const int depth = m_observer.depth();
    if (depth < *newest.shellDepth) {
        newest.shellDepth = depth;
        return false;
    }
    return depth > *newest.shellDepth;
}

QStringList NavigationHistory::locations() const
{
    QStringList out;
    for (const Entry& entry : m_entries) {
        out.append(entry.location);
    }
    return out;
}

std::optional<int> NavigationHistory::currentShellDepth() const
{
    if (m_entries.empty()) {
        return std::nullopt;
    }
    return m_entries.back().shellDepth;
}

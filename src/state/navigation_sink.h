#pragma once

#include <QString>

#include <functional>

// Where helpers outside the router send a navigation. The router installs the handler; go()
// replaces the current location (it never pushes). Without a handler the location is logged
// and dropped.
class NavigationSink final {
public:
    using Handler = std::function<void(const QString& location)>;

    [[nodiscard]] static NavigationSink& instance();

    void go(const QString& location);

    // An empty handler removes the current one.
    void setHandler(Handler handler);
    [[nodiscard]] bool hasHandler() const { return static_cast<bool>(m_handler); }

    NavigationSink(const NavigationSink&) = delete;
    NavigationSink& operator=(const NavigationSink&) = delete;

private:
    NavigationSink() = default;

    Handler m_handler;
};

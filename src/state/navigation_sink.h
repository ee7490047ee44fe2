#pragma once

#include <QString>

#include <functional>

// Where helpers outside the router send a navigation. The router installs the handlers; go()
// replaces the current location, push() puts it on top of the current stack. Without a handler
// go() logs the location and drops it; push() without its own handler goes instead.
class NavigationSink final {
public:
    using Handler = std::function<void(const QString& location)>;

    [[nodiscard]] static NavigationSink& instance();

    void go(const QString& location);
    void push(const QString& location);

    // An empty handler removes the current one.
    void setHandler(Handler handler);
    void setPushHandler(Handler handler);
    [[nodiscard]] bool hasHandler() const { return static_cast<bool>(m_handler); }

    NavigationSink(const NavigationSink&) = delete;
    NavigationSink& operator=(const NavigationSink&) = delete;

private:
    NavigationSink() = default;

    Handler m_handler;
    Handler m_pushHandler;
};

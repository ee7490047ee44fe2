#pragma once

#include <QString>
#include <QVariant>

#include <qcorotask.h>

#include <any>
#include <functional>
#include <optional>

// Where helpers outside the router send a navigation. The router installs the handlers; go()
// replaces the current location, push() puts it on top of the current stack. Without a handler
// go() logs the location and drops it; push() without its own handler goes instead.
class NavigationSink final {
public:
    using Handler = std::function<void(const QString& location)>;
    using ExtraHandler = std::function<void(const QString& location, const std::any& extra)>;
    using ResultHandler = std::function<QCoro::Task<std::optional<QVariant>>(
        const QString& location, const std::any& extra)>;

    [[nodiscard]] static NavigationSink& instance();

    void go(const QString& location);
    void push(const QString& location);
    // Pushes with an extra value for the page (an editor's artifact); without its own handler
    // the extra is dropped and the location pushed.
    void pushWithExtra(const QString& location, std::any extra);
    // Pushes (with an optional extra) and completes with the value the pushed page leaves its
    // stack with (PagePopValue): nothing when it leaves without one or no page was pushed.
    // Without its own handler it pushes with the extra and completes with nothing at once.
    [[nodiscard]] QCoro::Task<std::optional<QVariant>> pushForResult(QString location,
                                                                     std::any extra = {});

    // An empty handler removes the current one.
    void setHandler(Handler handler);
    void setPushHandler(Handler handler);
    void setExtraPushHandler(ExtraHandler handler);
    void setResultPushHandler(ResultHandler handler);
    [[nodiscard]] bool hasHandler() const { return static_cast<bool>(m_handler); }

    NavigationSink(const NavigationSink&) = delete;
    NavigationSink& operator=(const NavigationSink&) = delete;

private:
    NavigationSink() = default;

    Handler m_handler;
    Handler m_pushHandler;
    ExtraHandler m_extraPushHandler;
    ResultHandler m_resultPushHandler;
};

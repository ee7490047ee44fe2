#include "state/navigation_sink.h"

#include "utils/console.h"
#include "utils/log_categories.h"

NavigationSink& NavigationSink::instance()
{
    static NavigationSink sink;
    return sink;
}

void NavigationSink::go(const QString& location)
{
    if (!m_handler) {
        // The path only: a query may carry a code.
        const QString path =
            location.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
        consolePrint(lcUi(), QStringLiteral("Navigation to %1 dropped: no router yet").arg(path));
        return;
    }
    // A copy: the handler may replace itself while it runs.
    const Handler handler = m_handler;
    handler(location);
}

void NavigationSink::push(const QString& location)
{
    if (!m_pushHandler) {
        go(location);
        return;
    }
    const Handler handler = m_pushHandler;
    handler(location);
}

void NavigationSink::pushWithExtra(const QString& location, std::any extra)
{
    if (!m_extraPushHandler) {
        push(location);
        return;
    }
    const ExtraHandler handler = m_extraPushHandler;
    handler(location, extra);
}

QCoro::Task<std::optional<QVariant>> NavigationSink::pushForResult(QString location, std::any extra)
{
    if (!m_resultPushHandler) {
        pushWithExtra(location, std::move(extra));
        co_return std::nullopt;
    }
    const ResultHandler handler = m_resultPushHandler;
    auto pushing = handler(location, extra);
    co_return co_await std::move(pushing);
}

void NavigationSink::setResultPushHandler(ResultHandler handler)
{
    m_resultPushHandler = std::move(handler);
}

void NavigationSink::setExtraPushHandler(ExtraHandler handler)
{
    m_extraPushHandler = std::move(handler);
}

void NavigationSink::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void NavigationSink::setPushHandler(Handler handler)
{
    m_pushHandler = std::move(handler);
}

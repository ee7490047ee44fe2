#include "services/platform/native_channel.h"

NativeChannels& NativeChannels::instance()
{
    static NativeChannels channels;
    return channels;
}

void NativeChannels::setMethodHandler(const QString& channel,
                                      std::shared_ptr<NativeMethodHandler> handler)
{
    if (handler) {
        m_handlers.insert(channel, std::move(handler));
    } else {
        m_handlers.remove(channel);
    }
}

void NativeChannels::setEventSource(const QString& channel,
                                    std::shared_ptr<NativeEventSource> source)
{
    if (source) {
        m_sources.insert(channel, std::move(source));
    } else {
        m_sources.remove(channel);
    }
}

QCoro::Task<NativeCallResult> NativeChannels::invoke(QString channel, QString method,
                                                     QVariantMap arguments) const
{
    // A copy: the handler may be replaced while the call is suspended.
    const std::shared_ptr<NativeMethodHandler> handler = m_handlers.value(channel);
    if (!handler) {
        co_return NativeCallResult::missing();
    }
    auto running = handler->call(std::move(method), std::move(arguments));
    co_return co_await std::move(running);
}

std::shared_ptr<NativeEventSource> NativeChannels::eventSource(const QString& channel) const
{
    return m_sources.value(channel);
}

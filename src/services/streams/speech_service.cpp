#include "services/streams/speech_service.h"

#include "services/net/logged_call.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QUuid>

#include <stdexcept>

SpeechService& SpeechService::instance()
{
    static SpeechService service;
    return service;
}

void SpeechService::setState(SpeechState state)
{
    if (state == m_state) {
        return;
    }
    m_state = state;
    Q_EMIT changed();
}

void SpeechService::appendTranscript(const QString& text)
{
    m_transcript = m_transcript.isEmpty() ? text : m_transcript + QLatin1Char('\n') + text;
    Q_EMIT changed();
}

void SpeechService::clearTranscript()
{
    if (m_transcript.isEmpty()) {
        return;
    }
    m_transcript.clear();
    Q_EMIT changed();
}

void SpeechService::setChannel(Channel channel)
{
    m_channel = std::move(channel);
}

QCoro::Task<void> SpeechService::initialize()
{
    const auto prepare = m_channel.prepare;
    if (!prepare) {
        co_return;
    }
    auto preparing = RestCall::guarded(
        RestCall::FailureLine{&lcChat(), QStringLiteral("[SpeechService] initialize failed: ")}
            .atDebugLevel(),
        [prepare] { return prepare(); });
    co_await std::move(preparing);
}

QCoro::Task<bool> SpeechService::startConversation()
{
    if (m_running) {
        (void)co_await stopConversation();
    }
    m_sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_transcript.clear();
    const auto connect = m_channel.connect;
    if (!connect) {
        debugPrint(lcChat(), QStringLiteral("[SpeechService] no voice channel"));
        setState(SpeechState::idle);
        co_return false;
    }
    setState(SpeechState::connecting);
    auto connecting = RestCall::orElse(
        RestCall::guarded(
            RestCall::FailureLine{&lcChat(), QStringLiteral("[SpeechService] start failed: ")}
                .atDebugLevel(),
            [connect, sessionId = m_sessionId] { return connect(sessionId); }),
        false);
    const bool connected = co_await std::move(connecting);
    m_running = connected;
    setState(connected ? SpeechState::listening : SpeechState::idle);
    co_return connected;
}

QCoro::Task<QString> SpeechService::stopConversation()
{
    const bool wasRunning = m_running;
    m_running = false;
    const auto disconnect = m_channel.disconnect;
    if (wasRunning && disconnect) {
        auto stopping = RestCall::orNothing(RestCall::guarded(
            RestCall::FailureLine{&lcChat(), QStringLiteral("[SpeechService] stop failed: ")}
                .atDebugLevel(),
            [disconnect] { return disconnect(); }));
        co_await std::move(stopping);
    }
    setState(SpeechState::idle);
    const QString transcript = m_transcript;
    m_transcript.clear();
    co_return transcript;
}

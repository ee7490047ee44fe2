#include "services/streams/transcription_service.h"

#include "config/env_config.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "services/streams/message_socket.h"
#include "services/streams/voice_frames.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/uri_components.h"

#include <QTimer>

#include <qcorosignal.h>

#include <exception>
#include <stdexcept>

namespace {

void dictationLog(const QString& text)
{
    // The studio microphone and its emoji selector start every line of the dictation.
    debugPrint(lcChat(), QString::fromUtf8("\xF0\x9F\x8E\x99\xEF\xB8\x8F ") + text);
}

QString stateName(TranscriptionState state)
{
    switch (state) {
    case TranscriptionState::idle:
        return QStringLiteral("idle");
    case TranscriptionState::connecting:
        return QStringLiteral("connecting");
    case TranscriptionState::recording:
        return QStringLiteral("recording");
    case TranscriptionState::stopping:
        return QStringLiteral("stopping");
    case TranscriptionState::transcribing:
        return QStringLiteral("transcribing");
    case TranscriptionState::error:
        return QStringLiteral("error");
    }
    return {};
}

// The token, or the timeout's message when reading it takes longer than `limitMs`.
struct TokenRead {
    std::optional<QString> token;
    bool timedOut = false;
};

QCoro::Task<TokenRead> readTokenWithin(std::function<QCoro::Task<std::optional<QString>>()> source,
                                       int limitMs)
{
    struct Shared {
        bool done = false;
        std::optional<QString> token;
        std::exception_ptr error;
    };
    auto shared = std::make_shared<Shared>();
    auto wake = std::make_shared<QTimer>();
    wake->setSingleShot(true);
    QPointer<QTimer> waker(wake.get());
    AsyncErrors::detach([](std::function<QCoro::Task<std::optional<QString>>()> read,
                           std::shared_ptr<Shared> out,
                           QPointer<QTimer> waker) -> QCoro::Task<void> {
        try {
            auto reading = read();
            out->token = co_await std::move(reading);
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
        if (waker) {
            waker->start(0);
        }
    }(std::move(source), shared, waker));
    if (!shared->done) {
        wake->start(limitMs);
        auto woken = qCoro(wake.get(), &QTimer::timeout);
        co_await std::move(woken);
    }
    if (!shared->done) {
        co_return TokenRead{std::nullopt, true};
    }
    if (shared->error) {
        std::rethrow_exception(shared->error);
    }
    co_return TokenRead{shared->token, false};
}

} // namespace

TranscriptionService& TranscriptionService::instance()
{
    static TranscriptionService service;
    return service;
}

TranscriptionService::TranscriptionService()
    : m_readyTimer(new QTimer(this))
    , m_silenceTimer(new QTimer(this))
    , m_stopLimitTimer(new QTimer(this))
{
    for (QTimer* timer : {m_readyTimer, m_silenceTimer, m_stopLimitTimer}) {
        timer->setSingleShot(true);
    }
    connect(m_readyTimer, &QTimer::timeout, this, [this] {
        if (m_state == TranscriptionState::connecting) {
            fail(QStringLiteral("connect_timeout"),
                 QStringLiteral("Did not receive ready from server within %1ms")
                     .arg(m_timings.readyMs));
        }
    });
    connect(m_silenceTimer, &QTimer::timeout, this, [this] {
        dictationLog(QStringLiteral("silence timeout after speech — auto-stopping"));
        AsyncErrors::detach(stop());
    });
    connect(m_stopLimitTimer, &QTimer::timeout, this, [this] {
        if (m_state == TranscriptionState::stopping ||
            m_state == TranscriptionState::transcribing) {
            dictationLog(QStringLiteral("no result %1 ms after stop — ending the dictation")
                             .arg(m_timings.stopLimitMs));
            teardown();
            setState(TranscriptionState::idle);
        }
    });
    m_tokenSource = [] { return ServiceLocator::instance().authService().getAccessToken(); };
}

TranscriptionService::~TranscriptionService()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void TranscriptionService::setRecorderFactory(std::function<std::unique_ptr<PcmRecorder>()> factory)
{
    m_recorderFactory = std::move(factory);
}

void TranscriptionService::setTokenSource(
    std::function<QCoro::Task<std::optional<QString>>()> source)
{
    m_tokenSource = std::move(source);
}

bool TranscriptionService::isActiveState(TranscriptionState state)
{
    return state == TranscriptionState::connecting || state == TranscriptionState::recording ||
           state == TranscriptionState::stopping || state == TranscriptionState::transcribing;
}

bool TranscriptionService::isActive() const
{
    return isActiveState(m_state);
}

QString TranscriptionService::liveTranscript() const
{
    if (m_partial.isEmpty()) {
        return m_final;
    }
    if (m_final.isEmpty()) {
        return m_partial;
    }
    return m_final + QLatin1Char(' ') + m_partial;
}

void TranscriptionService::addInputLevel(double level)
{
    QList<double> levels = m_levels;
    if (levels.size() >= kKeptLevels) {
        levels.remove(0, levels.size() - kKeptLevels + 1);
    }
    levels.append(level);
    m_levels = levels;
    Q_EMIT inputLevelsChanged(m_levels);
}

void TranscriptionService::clearInputLevels()
{
    if (m_levels.isEmpty()) {
        return;
    }
    m_levels.clear();
    Q_EMIT inputLevelsChanged(m_levels);
}

QString TranscriptionService::channelUrl(const QString& aiBaseUrl, const QString& token)
{
    QString base = aiBaseUrl;
    if (base.startsWith(QLatin1String("https"))) {
        base.replace(base.indexOf(QLatin1String("https")), 5, QStringLiteral("wss"));
    } else if (const qsizetype at = base.indexOf(QLatin1String("http")); at >= 0) {
        base.replace(at, 4, QStringLiteral("ws"));
    }
    return base + QStringLiteral("/morvesta/ws/transcribe?token=") +
           UriComponents::encodeQueryComponent(token);
}

void TranscriptionService::setState(TranscriptionState state)
{
    if (state == m_state) {
        return;
    }
    m_state = state;
    Q_EMIT changed();
}

void TranscriptionService::fail(const QString& code, const QString& message)
{
    dictationLog(QStringLiteral("FAIL ") + code + QStringLiteral(": ") + message);
    m_failure = message;
    teardown();
    setState(TranscriptionState::error);
}

QCoro::Task<void> TranscriptionService::start(const QObject* owner)
{
    if (m_state != TranscriptionState::idle && m_state != TranscriptionState::error) {
        dictationLog(QStringLiteral("start() ignored (state=") + stateName(m_state) +
                     QLatin1Char(')'));
        co_return;
    }
    const quint64 generation = ++m_generation;
    QPointer<TranscriptionService> self(this);
    m_owner = owner;
    m_partial.clear();
    m_final.clear();
    m_failure.reset();
    m_levels = {};
    Q_EMIT inputLevelsChanged(m_levels);
    setState(TranscriptionState::connecting);
    Q_EMIT changed();

    try {
        m_recorder = m_recorderFactory ? m_recorderFactory() : nullptr;
        if (m_recorder && !m_recorder->hasInputDevice()) {
            fail(QStringLiteral("no_microphone"), QString::fromLatin1(kNoMicrophoneText));
            co_return;
        }
        bool granted = false;
        if (m_recorder) {
            PcmRecorder* recorder = m_recorder.get();
            auto asking = recorder->hasPermission();
            granted = co_await std::move(asking);
        }
        if (!self || generation != m_generation) {
            co_return;
        }
        if (!granted) {
            fail(QStringLiteral("permission_denied"),
                 QStringLiteral("Microphone permission denied"));
            co_return;
        }
        auto reading = readTokenWithin(m_tokenSource, m_timings.tokenMs);
        const TokenRead read = co_await std::move(reading);
        if (!self || generation != m_generation) {
            co_return;
        }
        if (read.timedOut) {
            fail(
                QStringLiteral("auth_timeout"),
                QStringLiteral("getAccessToken hung: Timed out after %1ms").arg(m_timings.tokenMs));
            co_return;
        }
        if (!read.token || read.token->isEmpty()) {
            fail(QStringLiteral("not_authenticated"), QStringLiteral("No auth token available"));
            co_return;
        }
        dictationLog(QStringLiteral("start: JWT fetched (len=") +
                     QString::number(read.token->size()) + QLatin1Char(')'));
        const QString url = channelUrl(EnvConfig::aiBaseUrl(), *read.token);
        dictationLog(QStringLiteral("connecting to ") + url.left(url.indexOf(QLatin1Char('?'))));

        m_socket = MessageSockets::create(this);
        if (!m_socket) {
            dictationLog(QStringLiteral("no socket module: ") + MessageSockets::errorText());
            throw std::runtime_error("Dictation cannot be started here: the program's socket "
                                     "module is missing or cannot be loaded.");
        }
        m_socket->setMaxIncomingMessageBytes(VoiceFrames::kMaxMessageBytes);
        connect(m_socket, &MessageSocket::textMessageReceived, this, [this](const QString& text) {
            onServerMessage(VoiceFrames::readTranscriptionMessage(text));
        });
        connect(m_socket, &MessageSocket::binaryMessageReceived, this,
                [this](const QByteArray& bytes) {
                    onServerMessage(VoiceFrames::readTranscriptionMessage(bytes));
                });
        connect(m_socket, &MessageSocket::errorOccurred, this, [this] {
            if (m_socket) {
                fail(QStringLiteral("ws_error"), m_socket->errorString());
            }
        });
        connect(m_socket, &MessageSocket::disconnected, this, &TranscriptionService::onClosed);
        connect(m_socket, &MessageSocket::connected, this, [this] {
            if (m_stopUnsent && m_socket) {
                m_stopUnsent = false;
                m_socket->sendTextMessage(QStringLiteral(R"({"type":"stop"})"));
            }
        });
        m_socket->open(QUrl(url));
        m_readyTimer->start(m_timings.readyMs);
    } catch (const std::exception& e) {
        if (self && generation == m_generation) {
            fail(QStringLiteral("start_error"), QString::fromUtf8(e.what()));
        }
    }
}

void TranscriptionService::startRecording()
{
    if (m_state != TranscriptionState::connecting) {
        return;
    }
    m_speechHeard = false;
    if (!m_recorder) {
        fail(QStringLiteral("recorder_start_failed"), QStringLiteral("No microphone recorder"));
        return;
    }
    connect(m_recorder.get(), &PcmRecorder::chunk, this, &TranscriptionService::onChunk);
    connect(m_recorder.get(), &PcmRecorder::failed, this, [](const QString& error) {
        dictationLog(QStringLiteral("recorder stream error: ") + error);
    });
    try {
        m_recorder->start(PcmCaptureFormat{});
    } catch (const std::exception& e) {
        fail(QStringLiteral("recorder_start_failed"), QString::fromUtf8(e.what()));
        return;
    }
    setState(TranscriptionState::recording);
}

void TranscriptionService::onChunk(const QByteArray& pcm)
{
    if (m_state != TranscriptionState::recording || !m_socket) {
        return;
    }
    m_socket->sendBinaryMessage(pcm);
    if (pcm.size() < 2) {
        return;
    }
    const double rms = pcmRms(pcm);
    addInputLevel(rms);
    if (rms > kSpeechLevel) {
        if (!m_speechHeard) {
            m_speechHeard = true;
            dictationLog(QStringLiteral("first speech detected (rms=") +
                         QString::number(rms, 'f', 4) + QLatin1Char(')'));
        }
        restartSilenceTimer();
    }
}

void TranscriptionService::restartSilenceTimer()
{
    m_silenceTimer->start(m_timings.silenceMs);
}

QCoro::Task<void> TranscriptionService::stop()
{
    if (m_state != TranscriptionState::recording && m_state != TranscriptionState::connecting) {
        co_return;
    }
    setState(TranscriptionState::stopping);
    if (m_recorder) {
        m_recorder->disconnect(this);
        m_recorder->stop();
    }
    m_silenceTimer->stop();
    if (m_socket && m_socket->isConnected()) {
        m_socket->sendTextMessage(QStringLiteral(R"({"type":"stop"})"));
    } else {
        // Sent as soon as the handshake is through.
        m_stopUnsent = true;
    }
    m_stopLimitTimer->start(m_timings.stopLimitMs);
}

void TranscriptionService::onServerMessage(const VoiceFrames::TranscriptionMessage& message)
{
    using Kind = VoiceFrames::TranscriptionMessage::Kind;
    switch (message.kind) {
    case Kind::malformed:
        dictationLog(QStringLiteral("malformed server message: ") + message.text);
        break;
    case Kind::tooLarge:
        fail(QStringLiteral("message_too_large"),
             QStringLiteral("The server sent a message larger than %1 KiB")
                 .arg(VoiceFrames::kMaxJsonBytes / 1024));
        break;
    case Kind::ready:
        m_readyTimer->stop();
        startRecording();
        break;
    case Kind::partial:
        m_partial = message.text;
        Q_EMIT changed();
        break;
    case Kind::transcribing:
        setState(TranscriptionState::transcribing);
        break;
    case Kind::final:
        if (!message.text.isEmpty()) {
            const auto appended = VoiceFrames::appendWithin(
                m_final, m_final.isEmpty() ? message.text : QLatin1Char(' ') + message.text);
            if (appended == VoiceFrames::Appended::cut) {
                dictationLog(QStringLiteral("the text reached %1 characters; later text is not "
                                            "kept")
                                 .arg(VoiceFrames::kMaxTranscriptChars));
            }
        }
        m_partial.clear();
        Q_EMIT changed();
        break;
    case Kind::error:
        fail(message.code, message.text);
        break;
    case Kind::ignored:
        break;
    }
}

void TranscriptionService::onClosed()
{
    if (!m_socket) {
        return;
    }
    const int code = int(m_socket->closeCode());
    const QString reason = m_socket->closeReason();
    dictationLog(QStringLiteral("WS closed by server code=") + QString::number(code) +
                 QStringLiteral(" reason=\"") + reason + QLatin1Char('"'));
    // Qt closes the socket with this code on a message over the socket's limit.
    if (code == QWebSocketProtocol::CloseCodeTooMuchData && isActiveState(m_state) &&
        m_state != TranscriptionState::connecting) {
        fail(QStringLiteral("message_too_large"),
             QStringLiteral("The server sent a message larger than %1 MiB")
                 .arg(VoiceFrames::kMaxMessageBytes / (1024 * 1024)));
        return;
    }
    switch (m_state) {
    case TranscriptionState::connecting:
        fail(QStringLiteral("ws_closed_before_ready"),
             QStringLiteral("WS closed during handshake (code=") + QString::number(code) +
                 QStringLiteral(" reason=\"") + reason +
                 QStringLiteral("\"). Likely an auth or backend routing problem."));
        break;
    case TranscriptionState::recording:
    case TranscriptionState::stopping:
    case TranscriptionState::transcribing:
        teardown();
        setState(TranscriptionState::idle);
        break;
    case TranscriptionState::idle:
    case TranscriptionState::error:
        break;
    }
}

void TranscriptionService::teardown()
{
    ++m_generation;
    m_stopUnsent = false;
    m_readyTimer->stop();
    m_silenceTimer->stop();
    m_stopLimitTimer->stop();
    if (m_recorder) {
        m_recorder->disconnect(this);
        m_recorder->stop();
        m_recorder.reset();
    }
    if (MessageSocket* socket = m_socket) {
        m_socket = nullptr;
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
}

#include "services/streams/speech_service.h"

#include "config/env_config.h"
#include "services/media/media_source_policy.h"
#include "services/net/dio_client.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "services/streams/message_socket.h"
#include "services/streams/voice_frames.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QtEndian>

#include <nlohmann/json.hpp>

#include <qcorosignal.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

using nlohmann::ordered_json;

void speechLog(const QString& text)
{
    debugPrint(lcChat(), QStringLiteral("SpeechService: ") + text);
}

void audioLog(const QString& text)
{
    debugPrint(lcChat(), QString::fromUtf8("\xF0\x9F\x94\x8A [SpeechService] ") + text);
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Waits until `socket` is connected or gone, or `limitMs` passes; true when connected.
QCoro::Task<bool> waitConnected(QPointer<MessageSocket> socket, int limitMs, bool& timedOut)
{
    timedOut = false;
    if (!socket) {
        co_return false;
    }
    if (socket->isConnected()) {
        co_return true;
    }
    QTimer wake;
    wake.setSingleShot(true);
    bool ended = false;
    const auto end = [&wake, &ended] {
        ended = true;
        wake.start(0);
    };
    QObject::connect(socket, &MessageSocket::connected, &wake, end);
    QObject::connect(socket, &MessageSocket::disconnected, &wake, end);
    QObject::connect(socket, &MessageSocket::errorOccurred, &wake, end);
    QObject::connect(socket, &QObject::destroyed, &wake, end);
    wake.start(limitMs);
    auto woken = qCoro(&wake, &QTimer::timeout);
    co_await std::move(woken);
    timedOut = !ended;
    co_return socket && socket->isConnected();
}

} // namespace

SpeechService& SpeechService::instance()
{
    static SpeechService service;
    return service;
}

SpeechService::SpeechService()
    : m_replyFolder(QStringLiteral("voice_replies"))
    , m_greetingTimer(new QTimer(this))
    , m_endOfSpeechTimer(new QTimer(this))
    , m_monitorTimer(new QTimer(this))
{
    // The replies are written there by this service, so the player may open them.
    MediaSourcePolicy::addOwnFolder(m_replyFolder.path());
    m_greetingTimer->setSingleShot(true);
    m_endOfSpeechTimer->setSingleShot(true);
    connect(m_greetingTimer, &QTimer::timeout, this, [this] {
        if (!m_awaitingGreeting) {
            return;
        }
        m_awaitingGreeting = false;
        speechLog(QStringLiteral("No greeting received after 3 seconds, starting to listen"));
        startListening();
    });
    connect(m_endOfSpeechTimer, &QTimer::timeout, this, &SpeechService::onEndOfSpeech);
    connect(m_monitorTimer, &QTimer::timeout, this, &SpeechService::onMonitorTick);
}

SpeechService::~SpeechService()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    removeReplyFile();
}

void SpeechService::setAudioFactory(VoiceAudioFactory factory)
{
    stopListening();
    m_recorder.reset();
    m_player.reset();
    m_factory = std::move(factory);
}

void SpeechService::setReplyFolder(PrivateTempFolder folder)
{
    m_replyFolder = std::move(folder);
    MediaSourcePolicy::addOwnFolder(m_replyFolder.path());
}

PcmRecorder* SpeechService::recorder()
{
    if (!m_recorder && m_factory.recorder) {
        m_recorder = m_factory.recorder();
    }
    return m_recorder.get();
}

AudioFilePlayer* SpeechService::player()
{
    if (!m_player && m_factory.player) {
        m_player = m_factory.player();
    }
    return m_player.get();
}

// --- levels and voice activity ---------------------------------------------------------------

double SpeechService::chunkVolume(const QByteArray& pcm)
{
    if (pcm.isEmpty()) {
        return 0.0;
    }
    const auto* bytes = reinterpret_cast<const uchar*>(pcm.constData());
    double sum = 0.0;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
        const double s = double(qFromLittleEndian<qint16>(bytes + i)) / 32768.0;
        sum += s * s;
    }
    return std::sqrt(sum / (double(pcm.size()) / 2.0));
}

double SpeechService::adaptiveThreshold(const QList<double>& history)
{
    if (history.size() < 3) {
        return 0.05;
    }
    const qsizetype n = std::min<qsizetype>(5, history.size());
    double sum = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        sum += history.at(i);
    }
    return std::clamp(sum / double(n) * 0.3, 0.05, 0.12);
}

void SpeechService::appendLevel(QList<double>& levels, double value)
{
    levels.append(value);
    if (levels.size() > kKeptLevels) {
        levels.remove(0, levels.size() - kKeptLevels);
    }
}

void SpeechService::processChunk(const QByteArray& pcm)
{
    const double volume = chunkVolume(pcm);
    appendLevel(m_inputLevels, volume);
    Q_EMIT changed();
    const double threshold = adaptiveThreshold(m_volumeHistory);
    if (!m_muted && m_hasStartedSpeech && volume > threshold) {
        ++m_chunksSent;
        if (m_socket) {
            m_socket->sendBinaryMessage(pcm);
        } else {
            speechLog(QStringLiteral("Cannot send audio - not connected"));
        }
    } else if (m_muted) {
        speechLog(QStringLiteral("Audio chunk not sent (muted)"));
    } else if (!m_hasStartedSpeech) {
        speechLog(QStringLiteral("Audio chunk not sent (speech not started yet)"));
    } else {
        speechLog(QStringLiteral("Audio chunk not sent (silence detected)"));
    }
    handleVoiceActivity(volume);
}

void SpeechService::handleVoiceActivity(double volume)
{
    m_volumeHistory.append(volume);
    if (m_volumeHistory.size() > kVolumeHistory) {
        m_volumeHistory.remove(0, m_volumeHistory.size() - kVolumeHistory);
    }
    const double threshold = adaptiveThreshold(m_volumeHistory);
    if (Clock::nowMillis() % 1000 < 100) {
        speechLog(QStringLiteral("VAD volume=%1 threshold=%2 silent=%3")
                      .arg(volume, 0, 'f', 4)
                      .arg(threshold, 0, 'f', 4)
                      .arg(m_silentChunks));
    }
    if (volume <= threshold) {
        ++m_silentChunks;
        if (!m_endOfSpeechTimer->isActive() && m_hasStartedSpeech &&
            m_state == SpeechState::listening && m_silentChunks >= kQuietChunksToEnd) {
            m_endOfSpeechTimer->start(m_timings.endOfSpeechMs);
        }
        return;
    }
    m_silentChunks = 0;
    m_endOfSpeechTimer->stop();
    if (!m_hasStartedSpeech && m_state == SpeechState::listening) {
        m_hasStartedSpeech = true;
        m_utteranceStartMs = Clock::nowMillis();
        m_chunksSent = 0;
        send(ordered_json{{"type", "speech_started"}});
    }
    if (m_state == SpeechState::processing) {
        setState(SpeechState::listening);
    }
}

void SpeechService::onEndOfSpeech()
{
    if (m_state != SpeechState::listening || !m_hasStartedSpeech) {
        speechLog(QStringLiteral("End of speech ignored in this state"));
        return;
    }
    setState(SpeechState::processing);
    m_hasStartedSpeech = false;
    const qint64 duration = m_utteranceStartMs ? Clock::nowMillis() - *m_utteranceStartMs : 0;
    send(ordered_json{{"type", "speech_complete"},
                      {"data", {{"speechDuration", duration}, {"audioChunks", m_chunksSent}}}});
    m_utteranceStartMs.reset();
    m_chunksSent = 0;
    m_silentChunks = 0;
}

// --- state and operations ---------------------------------------------------------------------

void SpeechService::setState(SpeechState state)
{
    if (state == m_state) {
        return;
    }
    m_state = state;
    Q_EMIT changed();
}

void SpeechService::toggleMute()
{
    m_muted = !m_muted;
    Q_EMIT changed();
}

QCoro::Task<void> SpeechService::initialize()
{
    try {
        PcmRecorder* mic = recorder();
        if (mic && !mic->hasInputDevice()) {
            throw VoiceInputUnavailable(kNoMicrophoneText);
        }
        bool granted = false;
        if (mic) {
            auto asking = mic->hasPermission();
            granted = co_await std::move(asking);
        }
        if (!granted) {
            throw VoiceInputUnavailable("Microphone permission required");
        }
    } catch (const std::exception& e) {
        speechLog(QStringLiteral("Failed to initialize: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

QString SpeechService::channelUrl(const QString& aiBaseUrl, const QString& sessionId,
                                  const QString& token)
{
    const QUrl base(aiBaseUrl);
    QString url = base.scheme() == QLatin1String("https") ? QStringLiteral("wss://")
                                                          : QStringLiteral("ws://");
    url += base.host();
    if (base.port() != -1) {
        url += QLatin1Char(':') + QString::number(base.port());
    }
    return url + QStringLiteral("/morvesta/ws/") + sessionId + QStringLiteral("?token=") +
           QString::fromLatin1(QUrl::toPercentEncoding(token));
}

QString SpeechService::loggableUrl(const QString& url)
{
    const qsizetype query = url.indexOf(QLatin1Char('?'));
    return query < 0 ? url : url.left(query);
}

QCoro::Task<bool> SpeechService::startConversation()
{
    QPointer<SpeechService> self(this);
    try {
        if (m_state != SpeechState::idle) {
            auto stopping = stopConversation();
            (void)co_await std::move(stopping);
            if (!self) {
                co_return false;
            }
        }
        m_sessionId = newUuid();
        m_transcript.clear();
        m_inputLevels.clear();
        m_outputLevels.clear();
        m_greetingRequested = false;
        m_awaitingGreeting = false;
        m_hasStartedSpeech = false;
        m_utteranceStartMs.reset();
        m_chunksSent = 0;
        setState(SpeechState::connecting);
        auto connecting = connectChannel();
        // The open started above; a later start or stop supersedes it.
        const quint64 generation = m_startGeneration;
        const bool connected = co_await std::move(connecting);
        if (!self || generation != m_startGeneration) {
            co_return false;
        }
        if (!connected && m_state == SpeechState::connecting) {
            // A failed open leaves nothing held.
            failConversation();
        }
        co_return connected;
    } catch (const std::exception& e) {
        speechLog(QStringLiteral("Failed to start conversation: ") + QString::fromUtf8(e.what()));
        if (self) {
            failConversation();
        }
        co_return false;
    }
}

QCoro::Task<bool> SpeechService::connectChannel()
{
    QPointer<SpeechService> self(this);
    const quint64 generation = ++m_startGeneration;
    const QUrl base(EnvConfig::aiBaseUrl());
    speechLog(QStringLiteral("Environment: ") + EnvConfig::environmentName() +
              QStringLiteral(" AI host: ") + base.scheme() + QStringLiteral("://") + base.host() +
              (base.port() != -1 ? QLatin1Char(':') + QString::number(base.port()) : QString()));
    try {
        auto refreshing = DioClient::instance().ensureValidToken();
        (void)co_await std::move(refreshing);
        auto reading = SecureStore::instance().read(SessionKeys::accessToken);
        const std::optional<QString> token = co_await std::move(reading);
        if (!self || generation != m_startGeneration) {
            co_return false;
        }
        speechLog(QStringLiteral("Access token: ") +
                  (token && !token->isEmpty()
                       ? QStringLiteral("Found (%1 chars)").arg(token->size())
                       : QStringLiteral("Not found")));
        if (!token || token->isEmpty()) {
            speechLog(QStringLiteral("No auth token available - cannot connect to WebSocket"));
            throw std::runtime_error("Authentication required: No access token found");
        }
        const QString url = channelUrl(EnvConfig::aiBaseUrl(), m_sessionId, *token);
        speechLog(QStringLiteral("Connecting to ") + loggableUrl(url));
        m_socket = MessageSockets::create(this);
        if (!m_socket) {
            speechLog(QStringLiteral("No socket module: ") + MessageSockets::errorText());
            throw std::runtime_error("Voice conversations cannot be started here: the program's "
                                     "socket module is missing or cannot be loaded.");
        }
        m_socket->setMaxIncomingMessageBytes(VoiceFrames::kMaxMessageBytes);
        // Frames that come before "start_session" is sent wait for it.
        m_sessionOpen = false;
        m_earlyFrames.clear();
        connect(m_socket, &MessageSocket::textMessageReceived, this, [this](const QString& text) {
            if (m_sessionOpen) {
                onText(text);
            } else {
                m_earlyFrames.append({false, text.toUtf8()});
            }
        });
        connect(m_socket, &MessageSocket::binaryMessageReceived, this,
                [this](const QByteArray& bytes) {
                    if (m_sessionOpen) {
                        onBinary(bytes);
                    } else {
                        m_earlyFrames.append({true, bytes});
                    }
                });
        m_socket->open(QUrl(url), {QStringLiteral("websocket")});
        bool timedOut = false;
        auto waiting = waitConnected(m_socket, m_timings.connectMs, timedOut);
        const bool ready = co_await std::move(waiting);
        if (!self || generation != m_startGeneration) {
            co_return false;
        }
        if (!ready) {
            if (timedOut) {
                speechLog(QStringLiteral("WebSocket connection timeout after 10 seconds"));
                throw std::runtime_error("WebSocket connection timeout");
            }
            throw std::runtime_error(
                (m_socket ? m_socket->errorString() : QStringLiteral("WebSocket closed"))
                    .toStdString());
        }
        connect(m_socket, &MessageSocket::errorOccurred, this, [this] {
            speechLog(QStringLiteral("WebSocket error: ") +
                      (m_socket ? m_socket->errorString() : QString()));
            failConversation();
        });
        connect(m_socket, &MessageSocket::disconnected, this, &SpeechService::onChannelEnded);
        send(ordered_json{{"type", "start_session"},
                          {"data",
                           {{"userId", "user-" + std::to_string(Clock::nowMillis())},
                            {"config",
                             {{"sampleRate", 16000},
                              {"channels", 1},
                              {"encoding", "LINEAR16"},
                              {"chunkSizeMs", 100},
                              {"languageCode", "en-US"}}}}}});
        m_sessionOpen = true;
        const auto early = std::exchange(m_earlyFrames, {});
        for (const auto& [binary, bytes] : early) {
            if (!m_socket) {
                break;
            }
            if (binary) {
                onBinary(bytes);
            } else {
                onMessage(VoiceFrames::readSpeechMessage(bytes));
            }
        }
        co_return true;
    } catch (const std::exception& e) {
        speechLog(QStringLiteral("Failed to connect WebSocket: std::exception: ") +
                  QString::fromUtf8(e.what()));
        if (self && generation == m_startGeneration) {
            closeChannel(std::nullopt);
        }
        co_return false;
    }
}

void SpeechService::send(const ordered_json& message)
{
    const QString type = QString::fromStdString(message.value("type", std::string()));
    speechLog(QStringLiteral("Sending ") + type);
    ordered_json logged = message;
    if (logged.contains("data") && logged["data"].is_object()) {
        if (logged["data"].contains("userId")) {
            logged["data"]["userId"] = "[USER_ID_REDACTED]";
        }
        if (logged["data"].contains("text")) {
            logged["data"]["text"] = "[TEXT_REDACTED]";
        }
    }
    speechLog(QString::fromStdString(logged.dump()));
    const std::string encoded = message.dump();
    speechLog(QStringLiteral("Message length: %1").arg(encoded.size()));
    if (!m_socket) {
        speechLog(QStringLiteral("Cannot send ") + type + QStringLiteral(" - not connected"));
        return;
    }
    m_socket->sendTextMessage(QString::fromStdString(encoded));
}

void SpeechService::sendInterrupt()
{
    if (!m_socket) {
        speechLog(QStringLiteral("Cannot send interrupt - not connected"));
        return;
    }
    send(ordered_json{{"type", "interrupt"}, {"data", {{"reason", "user_interrupt"}}}});
}

void SpeechService::sendTextInput(const QString& text)
{
    if (!m_socket) {
        speechLog(QStringLiteral("Cannot send text input - not connected"));
        return;
    }
    send(ordered_json{{"type", "text_input"}, {"data", {{"text", text.toStdString()}}}});
    appendToTranscript(QStringLiteral("\n\nUser: "), text);
}

// --- the server's messages --------------------------------------------------------------------

void SpeechService::onText(const QString& text)
{
    onMessage(VoiceFrames::readSpeechMessage(text));
}

void SpeechService::onMessage(const VoiceFrames::SpeechMessage& message)
{
    using Kind = VoiceFrames::SpeechMessage::Kind;
    switch (message.kind) {
    case Kind::malformed:
        speechLog(QStringLiteral("Error processing WebSocket message: ") + message.text);
        break;
    case Kind::tooLarge:
        speechLog(QStringLiteral("Error processing WebSocket message: larger than %1 KiB, "
                                 "ending the conversation")
                      .arg(VoiceFrames::kMaxJsonBytes / 1024));
        failConversation(QWebSocketProtocol::CloseCodeTooMuchData);
        break;
    case Kind::sessionStarted:
        speechLog(QStringLiteral("Session started: ") + message.text);
        onSessionStarted();
        break;
    case Kind::logged:
        speechLog(QStringLiteral("Received ") + message.type);
        break;
    case Kind::ignored:
        break;
    case Kind::processingStarted:
        setState(SpeechState::processing);
        break;
    case Kind::transcript:
        speechLog(QStringLiteral("Transcript received (confidence %1)").arg(message.confidence));
        if (!message.text.isEmpty()) {
            appendToTranscript(m_transcript.isEmpty() ? QString() : QStringLiteral("\n"),
                               message.text);
        }
        break;
    case Kind::reply:
        appendToTranscript(QStringLiteral("\n\nAI: "), message.text);
        break;
    case Kind::listening:
        setState(SpeechState::listening);
        break;
    case Kind::error:
        speechLog(QStringLiteral("Server error (") + message.code + QStringLiteral("): ") +
                  message.text);
        if (message.code == QLatin1String("speech_processing_error") ||
            message.text.contains(QLatin1String("speech"))) {
            speechLog(QStringLiteral("Speech processing error - this might be a server-side "
                                     "issue"));
            m_hasStartedSpeech = false;
            setState(SpeechState::listening);
        } else {
            failConversation();
        }
        break;
    case Kind::unknown:
        speechLog(QStringLiteral("Unknown message type: ") + message.type);
        break;
    }
}

void SpeechService::appendToTranscript(const QString& lead, const QString& text)
{
    const VoiceFrames::Appended appended =
        VoiceFrames::appendWithin(m_transcript, QString(lead + text));
    if (appended == VoiceFrames::Appended::cut) {
        speechLog(QStringLiteral("Conversation text reached %1 characters; later text is not "
                                 "kept")
                      .arg(VoiceFrames::kMaxTranscriptChars));
    }
    if (appended != VoiceFrames::Appended::nothing) {
        Q_EMIT changed();
    }
}

void SpeechService::onSessionStarted()
{
    if (!m_greetingRequested) {
        send(ordered_json{{"type", "ready_for_greeting"}});
        m_greetingRequested = true;
        m_awaitingGreeting = true;
    }
    m_greetingTimer->start(m_timings.greetingMs);
}

void SpeechService::onBinary(const QByteArray& bytes)
{
    if (m_awaitingGreeting) {
        m_awaitingGreeting = false;
        m_greetingTimer->stop();
    }
    AsyncErrors::detach(playReply(bytes));
}

void SpeechService::onChannelEnded()
{
    speechLog(QStringLiteral("WebSocket connection closed/done"));
    if (m_socket && m_socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData) {
        speechLog(QStringLiteral("The socket closed on a message larger than %1 MiB")
                      .arg(VoiceFrames::kMaxMessageBytes / (1024 * 1024)));
    }
    if (m_state != SpeechState::idle) {
        failConversation();
    }
}

// --- listening ---------------------------------------------------------------------------------

void SpeechService::startListening()
{
    setState(SpeechState::listening);
    PcmRecorder* mic = recorder();
    if (!mic) {
        audioLog(QStringLiteral("Failed to start recording: no microphone recorder"));
        failConversation();
        return;
    }
    mic->disconnect(this);
    connect(mic, &PcmRecorder::chunk, this, &SpeechService::processChunk);
    connect(mic, &PcmRecorder::failed, this, [this](const QString& error) {
        audioLog(QStringLiteral("Recording error: ") + error);
        failConversation();
    });
    try {
        mic->start(PcmCaptureFormat{});
        m_recorderStarted = true;
    } catch (const std::exception& e) {
        audioLog(QStringLiteral("Failed to start recording: ") + QString::fromUtf8(e.what()));
        failConversation();
    }
}

void SpeechService::stopListening()
{
    m_endOfSpeechTimer->stop();
    if (m_recorder) {
        m_recorder->disconnect(this);
        if (m_recorderStarted) {
            m_recorder->stop();
        }
    }
    m_recorderStarted = false;
}

// --- replies -----------------------------------------------------------------------------------

QCoro::Task<void> SpeechService::playReply(QByteArray bytes)
{
    QPointer<SpeechService> self(this);
    const quint64 generation = ++m_replyGeneration;
    try {
        setState(SpeechState::speaking);
        if (m_recorderStarted) {
            stopListening();
        }
        // A reply that arrives while another plays takes the player over.
        m_monitorTimer->stop();
        if (m_player) {
            m_player->disconnect(this);
            m_player->stop();
        }
        removeReplyFile();

        const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
        bool mp3 = false;
        if (bytes.size() >= 2 && b[0] == 0xFF && (b[1] == 0xF2 || b[1] == 0xF3 || b[1] == 0xFB)) {
            mp3 = true;
        } else if (bytes.size() >= 4 && !bytes.startsWith("RIFF")) {
            audioLog(QStringLiteral("Unknown audio format, treating as WAV"));
        }
        QString error;
        const auto written =
            m_replyFolder.writeNew(QStringLiteral("response_") + newUuid() +
                                       (mp3 ? QStringLiteral(".mp3") : QStringLiteral(".wav")),
                                   bytes, error);
        if (!written) {
            throw std::runtime_error("Temp file creation failed: " + error.toStdString());
        }
        m_replyFile = *written;
        if (!QFile::exists(m_replyFile)) {
            throw std::runtime_error("Temp file creation failed");
        }
        if (QFile(m_replyFile).size() == 0) {
            throw std::runtime_error("Temp file is empty");
        }
        AudioFilePlayer* out = player();
        if (!out) {
            throw std::runtime_error("No audio player");
        }
        out->setVolume(1.0);
        auto loading = out->load(m_replyFile);
        std::optional<qint64> duration = co_await std::move(loading);
        if (!self || generation != m_replyGeneration) {
            co_return;
        }
        if ((!duration || *duration == 0) && mp3) {
            const auto copy = m_replyFolder.writeNew(
                QStringLiteral("response_") + newUuid() + QStringLiteral(".wav"), bytes, error);
            if (!copy) {
                throw std::runtime_error("Temp file creation failed: " + error.toStdString());
            }
            if (!m_replyFolder.removeOwn(m_replyFile)) {
                audioLog(QStringLiteral("Could not delete the MP3 reply file"));
            }
            m_replyFile = *copy;
            auto reloading = out->load(m_replyFile);
            duration = co_await std::move(reloading);
            if (!self || generation != m_replyGeneration) {
                co_return;
            }
        }
        connect(out, &AudioFilePlayer::completed, this, [this] {
            m_player->disconnect(this);
            removeReplyFile();
            resumeAfterReply();
        });
        connect(out, &AudioFilePlayer::failed, this, [this](const QString& error) {
            audioLog(QStringLiteral("Playback error: ") + error);
            m_player->disconnect(this);
            m_monitorTimer->stop();
            removeReplyFile();
            resumeAfterReply();
        });
        out->play();
        m_monitorTimer->start(m_timings.monitorMs);
    } catch (const std::exception& e) {
        audioLog(QStringLiteral("Failed to play reply: ") + QString::fromUtf8(e.what()));
        if (self && generation == m_replyGeneration) {
            if (m_player) {
                m_player->disconnect(this);
            }
            m_monitorTimer->stop();
            removeReplyFile();
            resumeAfterReply();
        }
    }
}

void SpeechService::resumeAfterReply()
{
    m_greetingTimer->stop();
    if (m_awaitingGreeting) {
        setState(SpeechState::listening);
    } else {
        startListening();
    }
}

void SpeechService::onMonitorTick()
{
    if (m_player && m_player->isPlaying()) {
        appendLevel(m_outputLevels, 0.5 + 0.5 * (double(Clock::nowMillis() % 1000) / 1000.0));
        Q_EMIT changed();
        return;
    }
    m_monitorTimer->stop();
    for (int i = 0; i < 10; ++i) {
        appendLevel(m_outputLevels, 0.0);
        Q_EMIT changed();
    }
}

void SpeechService::removeReplyFile()
{
    if (m_replyFile.isEmpty()) {
        return;
    }
    if (!m_replyFolder.removeOwn(m_replyFile) && QFile::exists(m_replyFile)) {
        audioLog(QStringLiteral("Could not delete the reply file"));
    }
    m_replyFile.clear();
}

// --- ending ------------------------------------------------------------------------------------

void SpeechService::closeChannel(std::optional<QWebSocketProtocol::CloseCode> code)
{
    MessageSocket* socket = m_socket;
    if (!socket) {
        return;
    }
    m_socket = nullptr;
    socket->disconnect(this);
    if (code) {
        socket->close(*code);
    } else {
        socket->close();
    }
    socket->deleteLater();
}

void SpeechService::failConversation(std::optional<QWebSocketProtocol::CloseCode> code)
{
    ++m_replyGeneration;
    ++m_startGeneration;
    stopListening();
    m_greetingTimer->stop();
    m_monitorTimer->stop();
    m_awaitingGreeting = false;
    m_hasStartedSpeech = false;
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
    }
    removeReplyFile();
    closeChannel(code);
    setState(SpeechState::error);
}

QCoro::Task<QString> SpeechService::stopConversation()
{
    ++m_replyGeneration;
    ++m_startGeneration;
    stopListening();
    m_greetingTimer->stop();
    m_monitorTimer->stop();
    m_awaitingGreeting = false;
    m_greetingRequested = false;
    m_muted = false;
    m_hasStartedSpeech = false;
    m_utteranceStartMs.reset();
    m_chunksSent = 0;
    m_silentChunks = 0;
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
    }
    removeReplyFile();
    if (m_socket) {
        send(ordered_json{{"type", "end_session"}});
    }
    closeChannel(QWebSocketProtocol::CloseCodeNormal);
    setState(SpeechState::idle);
    const QString text = m_transcript;
    m_transcript.clear();
    Q_EMIT changed();
    co_return text;
}

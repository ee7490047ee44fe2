#pragma once

#include "utils/voice_audio.h"
#include "services/stores/private_temp_folder.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebSocketProtocol>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class MessageSocket;

namespace VoiceFrames {
struct SpeechMessage;
}

// The state of a voice conversation.
enum class SpeechState { idle, connecting, listening, processing, speaking, error };

// The spoken conversation with the agent, one for the process. It opens the voice socket on the
// AI host, takes the microphone, tells by the voice's level when the user starts and stops
// speaking, streams the spoken audio, plays the agent's spoken replies and listens again; the
// conversation text (what the user said, "AI: " replies, "User: " typed lines) is handed back by
// stopConversation(). Leaving the conversation for the error state releases the microphone and
// the socket at once. Listeners hear changed() on every change of state, mute, text and levels.
// UI thread only.
class SpeechService final : public QObject {
    Q_OBJECT
public:
    static constexpr int kKeptLevels = 100;
    static constexpr int kVolumeHistory = 10;
    static constexpr int kQuietChunksToEnd = 5;

    struct Timings {
        int connectMs = 10000;
        int greetingMs = 3000;
        int endOfSpeechMs = 1000;
        int monitorMs = 50;
    };

    [[nodiscard]] static SpeechService& instance();
    ~SpeechService() override;

    // Where the microphone and the player come from; the app installs the media module's.
    void setAudioFactory(VoiceAudioFactory factory);
    // Where reply audio is written before it plays.
    void setReplyFolder(PrivateTempFolder folder);
    void setTimings(Timings timings) { m_timings = timings; }

    // Fails with VoiceInputUnavailable: kNoMicrophoneText without a microphone, "Microphone
    // permission required" when none may be used; every failure is printed and passed on.
    [[nodiscard]] QCoro::Task<void> initialize();
    // Stops a running conversation first, then opens a new one. True once the socket is open
    // and "start_session" is sent.
    [[nodiscard]] QCoro::Task<bool> startConversation();
    // Ends the conversation, back to idle; gives the conversation text and clears it.
    [[nodiscard]] QCoro::Task<QString> stopConversation();
    void sendInterrupt();
    void sendTextInput(const QString& text);
    void toggleMute();
    // Notifies only on a change.
    void setState(SpeechState state);

    [[nodiscard]] SpeechState state() const { return m_state; }
    [[nodiscard]] bool isMuted() const { return m_muted; }
    [[nodiscard]] bool isConnected() const { return m_socket != nullptr; }
    [[nodiscard]] const QString& sessionId() const { return m_sessionId; }
    [[nodiscard]] const QString& transcript() const { return m_transcript; }
    [[nodiscard]] const QList<double>& inputWaveform() const { return m_inputLevels; }
    [[nodiscard]] const QList<double>& outputWaveform() const { return m_outputLevels; }

    // The level of one microphone chunk: the root of the summed squares of its 16-bit samples
    // (over 32768) over half its length; a trailing odd byte adds nothing.
    [[nodiscard]] static double chunkVolume(const QByteArray& pcm);
    // The level above which a chunk counts as voice, from the newest volumes (oldest first).
    [[nodiscard]] static double adaptiveThreshold(const QList<double>& history);
    // The socket address for `sessionId` and `token`, from the AI host's base address.
    [[nodiscard]] static QString channelUrl(const QString& aiBaseUrl, const QString& sessionId,
                                            const QString& token);
    // The address as it may be logged: without its query.
    [[nodiscard]] static QString loggableUrl(const QString& url);

Q_SIGNALS:
    void changed();

private:
    SpeechService();

    [[nodiscard]] QCoro::Task<bool> connectChannel();
    void send(const nlohmann::ordered_json& message);
    void onText(const QString& text);
    void onMessage(const VoiceFrames::SpeechMessage& message);
    // Appends `lead` and `text` within the conversation text's cap; notifies when it grew.
    void appendToTranscript(const QString& lead, const QString& text);
    void onBinary(const QByteArray& bytes);
    void onChannelEnded();
    void onSessionStarted();
    void startListening();
    void stopListening();
    void processChunk(const QByteArray& pcm);
    void handleVoiceActivity(double volume);
    void onEndOfSpeech();
    [[nodiscard]] QCoro::Task<void> playReply(QByteArray bytes);
    void resumeAfterReply();
    void onMonitorTick();
    void removeReplyFile();
    // Closes with `code`, or with no status code.
    void closeChannel(std::optional<QWebSocketProtocol::CloseCode> code);
    // Releases the microphone, the player and the socket (closed with `code`, or with no status
    // code), then enters the error state.
    void failConversation(std::optional<QWebSocketProtocol::CloseCode> code = std::nullopt);
    void appendLevel(QList<double>& levels, double value);
    PcmRecorder* recorder();
    AudioFilePlayer* player();

    SpeechState m_state = SpeechState::idle;
    bool m_muted = false;
    QString m_sessionId;
    QString m_transcript;
    QList<double> m_inputLevels;
    QList<double> m_outputLevels;
    QList<double> m_volumeHistory;
    bool m_greetingRequested = false;
    bool m_awaitingGreeting = false;
    bool m_hasStartedSpeech = false;
    std::optional<qint64> m_utteranceStartMs;
    int m_chunksSent = 0;
    int m_silentChunks = 0;
    bool m_recorderStarted = false;
    // The reply file that is loaded in the player, deleted once it is done with.
    QString m_replyFile;
    // Bumped by every reply and every stop: a reply resumed after either gives up.
    quint64 m_replyGeneration = 0;
    quint64 m_startGeneration = 0;
    // Until "start_session" is sent, the frames that arrive wait here (binary or text).
    bool m_sessionOpen = false;
    QList<std::pair<bool, QByteArray>> m_earlyFrames;
    Timings m_timings;

    VoiceAudioFactory m_factory;
    std::unique_ptr<PcmRecorder> m_recorder;
    std::unique_ptr<AudioFilePlayer> m_player;
    PrivateTempFolder m_replyFolder;
    MessageSocket* m_socket = nullptr;
    QTimer* m_greetingTimer = nullptr;
    QTimer* m_endOfSpeechTimer = nullptr;
    QTimer* m_monitorTimer = nullptr;
};

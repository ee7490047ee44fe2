#pragma once

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>

// The state of a voice conversation.
enum class SpeechState { idle, connecting, listening, processing, speaking, error };

// The voice conversation with the agent, one for the process: its state and the running
// transcript (each text the voice server sends, on a line of its own). Listeners hear every
// change through changed().
//
// The audio session and the voice server's socket are reached through a Channel that the voice
// module installs; without one a conversation cannot start (startConversation gives false).
class SpeechService final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static SpeechService& instance();

    // What the conversation runs on. Each member may be empty.
    struct Channel {
        // Prepares the audio session and checks the microphone permission; fails when refused.
        std::function<QCoro::Task<void>()> prepare;
        // Connects the voice socket for a new session; true when connected.
        std::function<QCoro::Task<bool>(QString sessionId)> connect;
        // Stops listening and playback, ends the session and disconnects.
        std::function<QCoro::Task<void>()> disconnect;
    };
    // An empty channel removes the current one.
    void setChannel(Channel channel);

    // Fails with "Microphone permission required" when the permission is refused; every failure
    // is printed and passed on.
    [[nodiscard]] QCoro::Task<void> initialize();
    // Stops a running conversation first, then starts a new one (new session id, transcript
    // cleared) and connects it. True when connected; failures are printed and give false.
    [[nodiscard]] QCoro::Task<bool> startConversation();
    // Back to idle; gives the transcript gathered since the start and clears it. Never fails.
    [[nodiscard]] QCoro::Task<QString> stopConversation();
    [[nodiscard]] const QString& sessionId() const { return m_sessionId; }

    [[nodiscard]] SpeechState state() const { return m_state; }
    [[nodiscard]] const QString& transcript() const { return m_transcript; }

    // Notifies only on a change.
    void setState(SpeechState state);
    // Appends `text` on a new line and notifies.
    void appendTranscript(const QString& text);
    void clearTranscript();

Q_SIGNALS:
    void changed();

private:
    SpeechService() = default;

    SpeechState m_state = SpeechState::idle;
    QString m_transcript;
    QString m_sessionId;
    Channel m_channel;
    bool m_running = false;
};

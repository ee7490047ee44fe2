#pragma once

#include "services/streams/speech_service.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

// The logic of the full-screen voice conversation page over the run's voice conversation: what
// the page shows for the conversation's state, and the page's intents. The first failure (the
// service cannot start, a conversation cannot connect, the conversation fails) is raised once,
// after which the page closes; every close stops the conversation, so that a page that is gone
// never keeps the microphone or the socket. UI thread only.
class SpeechPageController final : public QObject {
    Q_OBJECT
public:
    static constexpr int kStopLimitMs = 5000;

    enum class Phase { starting, active };
    // The colour role of the status line.
    enum class Tone { secondary, blue, purple, orange, green };

    struct View {
        Phase phase = Phase::starting;
        SpeechState state = SpeechState::idle;
        QString status;
        Tone tone = Tone::secondary;
        QString instruction;
        bool waveformActive = false;
        double intensity = 0.4;
        // The mute button shows (with its state) outside idle.
        bool showMute = false;
        bool muted = false;
        // The composer shows its busy mark while the agent thinks.
        bool busy = false;
    };

    SpeechPageController(SpeechService& service, QString appName, QObject* parent = nullptr);
    ~SpeechPageController() override;

    [[nodiscard]] View view() const;
    // The status line, instruction and waveform of one state.
    [[nodiscard]] static View viewOf(SpeechState state, const QString& appName);

    // Prepares the service; a failure raises "Unable to start voice service", with the reason
    // when it is the microphone's (none on this machine, or refused).
    [[nodiscard]] QCoro::Task<void> open();
    // A tap anywhere: starts a conversation when idle, interrupts the agent while it thinks or
    // speaks, does nothing otherwise.
    void tapScreen();
    void toggleMute();
    // The composer's microphone: always a fresh conversation.
    void microphone();
    // Typed text goes to the conversation, starting one first when none is connected.
    void sendText(const QString& text);
    // Stops the conversation (waiting at most kStopLimitMs), then asks the page to close.
    void close();
    [[nodiscard]] bool hasRaisedError() const { return m_errorRaised; }

Q_SIGNALS:
    void changed();
    // Shown as an error toast (`detail` its second line, may be empty); the page closes after
    // it.
    void errorRaised(const QString& message, const QString& detail);
    void closeRequested();

private:
    [[nodiscard]] QCoro::Task<bool> startConversation();
    [[nodiscard]] QCoro::Task<void> sendTextAsync(QString text);
    [[nodiscard]] QCoro::Task<void> closeAsync();
    void raise(const QString& message, const QString& detail = {});
    void onServiceChanged();

    SpeechService& m_service;
    QString m_appName;
    bool m_initialized = false;
    bool m_errorRaised = false;
    bool m_closing = false;
    int m_starts = 0;
};

#pragma once

#include <QObject>
#include <QString>

// The state of a voice conversation.
enum class SpeechState { idle, connecting, listening, processing, speaking, error };

// The voice conversation with the agent, one for the process: its state and the running
// transcript (each text the voice server sends, on a line of its own). Listeners hear every
// change through changed().
class SpeechService final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static SpeechService& instance();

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
};

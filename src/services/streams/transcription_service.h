#pragma once

#include "utils/voice_audio.h"
#include "services/streams/transcription_state.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class MessageSocket;

namespace VoiceFrames {
struct TranscriptionMessage;
}

// Dictation: streams the microphone over the AI host's transcription socket and gathers the
// partial and final text the server sends back. One dictation at a time for the whole run; the
// text fields bind to it through VoiceDictationController. Listeners hear changed() on every
// state change and every partial or final text, and inputLevelsChanged() for each chunk's level.
// UI thread only.
class TranscriptionService final : public QObject {
    Q_OBJECT
public:
    static constexpr int kKeptLevels = 32;
    // A chunk above this level counts as speech and keeps the dictation going.
    static constexpr double kSpeechLevel = 0.01;

    // The waits of a dictation. The stop limit ends a dictation whose server never answers the
    // stop, with what was heard kept.
    struct Timings {
        int tokenMs = 3000;
        int readyMs = 6000;
        int silenceMs = 2000;
        int stopLimitMs = 10000;
    };

    [[nodiscard]] static TranscriptionService& instance();
    ~TranscriptionService() override;

    // Where the microphone comes from; without a factory a start fails as the recorder would.
    void setRecorderFactory(std::function<std::unique_ptr<PcmRecorder>()> factory);
    // Where the access token comes from; default: the session's stored token.
    void setTokenSource(std::function<QCoro::Task<std::optional<QString>>()> source);
    void setTimings(Timings timings) { m_timings = timings; }
    [[nodiscard]] const Timings& timings() const { return m_timings; }

    // Starts a dictation for `owner` (the controller whose field takes the text); ignored unless
    // idle or in error. Completes once the channel is open or the start failed.
    [[nodiscard]] QCoro::Task<void> start(const QObject* owner = nullptr);
    // Asks the server for the final text; only while connecting or recording.
    [[nodiscard]] QCoro::Task<void> stop();

    [[nodiscard]] TranscriptionState state() const { return m_state; }
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] static bool isActiveState(TranscriptionState state);
    [[nodiscard]] const std::optional<QString>& failureMessage() const { return m_failure; }
    [[nodiscard]] const QString& partialText() const { return m_partial; }
    [[nodiscard]] const QString& finalText() const { return m_final; }
    // The final pieces, then the partial one, joined by a space.
    [[nodiscard]] QString liveTranscript() const;
    // The controller that started the current (or last) dictation; null when none did.
    [[nodiscard]] const QObject* owner() const { return m_owner; }

    // The level of each chunk sent (0 to 1), the newest 32, oldest first.
    [[nodiscard]] const QList<double>& inputLevels() const { return m_levels; }
    // Adds the level of one chunk (a new list each time) and notifies.
    void addInputLevel(double level);
    // Forgets the levels and notifies when there were any.
    void clearInputLevels();

    // The socket address for `token`, from the AI host's base address.
    [[nodiscard]] static QString channelUrl(const QString& aiBaseUrl, const QString& token);

Q_SIGNALS:
    void changed();
    void inputLevelsChanged(const QList<double>& levels);

private:
    TranscriptionService();

    void setState(TranscriptionState state);
    void fail(const QString& code, const QString& message);
    void teardown();
    void startRecording();
    void onChunk(const QByteArray& pcm);
    void onServerMessage(const VoiceFrames::TranscriptionMessage& message);
    void onClosed();
    void restartSilenceTimer();

    TranscriptionState m_state = TranscriptionState::idle;
    QString m_partial;
    QString m_final;
    std::optional<QString> m_failure;
    QList<double> m_levels;
    bool m_speechHeard = false;
    bool m_stopUnsent = false;
    QPointer<const QObject> m_owner;
    Timings m_timings;

    std::function<std::unique_ptr<PcmRecorder>()> m_recorderFactory;
    std::function<QCoro::Task<std::optional<QString>>()> m_tokenSource;
    std::unique_ptr<PcmRecorder> m_recorder;
    MessageSocket* m_socket = nullptr;
    QTimer* m_readyTimer = nullptr;
    QTimer* m_silenceTimer = nullptr;
    QTimer* m_stopLimitTimer = nullptr;
    // Bumped by every start and teardown: a start resumed after either gives up.
    quint64 m_generation = 0;
};

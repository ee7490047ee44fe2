#pragma once

#include "widgets/voice_note_recorder.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class PrimaryButton;
class PulsingDot;
class QStackedLayout;
class StyledTextLabel;
class TextActionButton;

// Records a voice note for its host (the voice composer of a task): "Record voice note" starts
// the microphone; while recording a strip shows a pulsing red dot, the running time, Stop and
// Cancel. Stop hands the file and its length to the host; Cancel deletes the file. Notes are
// AAC-LC in an .m4a file (mono, 44.1 kHz, 128 kbit/s) in the run's private voice-note folder.
//
// The busy flag keeps a second tap of Record, Stop or Cancel from starting a second action
// while one awaits the recorder. A recorder failure is logged and the button returns to idle.
// Discarded while recording, it stops the recorder, deletes the file and calls nobody.
class VoiceRecorderButton final : public QWidget {
    Q_OBJECT
public:
    using Recorded = std::function<void(const QString& path, qint64 durationMs)>;
    using Cancelled = std::function<void()>;

    static constexpr int kTickMs = 250;
    static inline const QString kPermissionError =
        QStringLiteral("Microphone is off. Turn it on in Settings to record a voice note.");
    static inline const QString kStartError =
        QStringLiteral("Could not start recording. Please try again.");

    // Without a recorder the platform's microphone recorder is used, made on the first recording.
    VoiceRecorderButton(Recorded onRecorded, Cancelled onCancelled,
                        std::unique_ptr<VoiceNoteRecorder> recorder = {},
                        QWidget* parent = nullptr);
    ~VoiceRecorderButton() override;

    // The three actions; each does nothing while busy, and stop / cancel only while recording.
    QCoro::Task<void> start();
    QCoro::Task<void> stop();
    QCoro::Task<void> cancel();

    [[nodiscard]] bool isRecording() const { return m_recording; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<QString>& currentPath() const { return m_currentPath; }
    [[nodiscard]] qint64 elapsedMs() const { return m_elapsedMs; }
    // The running time as shown ("mm:ss", "h:mm:ss" from an hour on).
    [[nodiscard]] QString elapsedText() const;

    [[nodiscard]] PrimaryButton* recordButton() const { return m_record; }
    [[nodiscard]] PrimaryButton* stopButton() const { return m_stop; }
    [[nodiscard]] TextActionButton* cancelButton() const { return m_cancel; }

    // Tests: where "now" comes from for the running time (milliseconds, any origin).
    void setClockForTesting(std::function<qint64()> nowMs);

private:
    void rebuild();
    void resetState();
    void tick();
    [[nodiscard]] qint64 nowMs() const;

    Recorded m_onRecorded;
    Cancelled m_onCancelled;
    // Shared with the actions in flight, so a recorder outlives a button discarded mid-start.
    std::shared_ptr<VoiceNoteRecorder> m_recorder;
    std::function<qint64()> m_clock;
    QTimer m_ticker;
    std::optional<qint64> m_startedAt;
    std::optional<QString> m_currentPath;
    qint64 m_elapsedMs = 0;
    bool m_recording = false;
    bool m_busy = false;
    std::optional<QString> m_error;

    QStackedLayout* m_views = nullptr;
    PrimaryButton* m_record = nullptr;
    StyledTextLabel* m_errorLabel = nullptr;
    QWidget* m_strip = nullptr;
    PulsingDot* m_dot = nullptr;
    StyledTextLabel* m_time = nullptr;
    PrimaryButton* m_stop = nullptr;
    TextActionButton* m_cancel = nullptr;
};

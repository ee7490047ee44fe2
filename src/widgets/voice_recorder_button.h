#pragma once

#include "state/voice_note_recording.h"

#include <QString>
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
// The recording (VoiceNoteRecording) keeps a second tap of Record, Stop or Cancel from starting a
// second action while one awaits the recorder. A recorder failure is logged and the button
// returns to idle. Discarded while recording, it stops the recorder, deletes the file and calls
// nobody.
class VoiceRecorderButton final : public QWidget {
    Q_OBJECT
public:
    using Recorded = VoiceNoteRecording::Recorded;
    using Cancelled = VoiceNoteRecording::Cancelled;

    static constexpr int kTickMs = VoiceNoteRecording::kTickMs;
    static inline const QString kPermissionError = VoiceNoteRecording::kPermissionError;
    static inline const QString kStartError = VoiceNoteRecording::kStartError;

    // Without a recording, or with one that has no recorder, the platform's microphone recorder
    // is used, made on the first recording.
    VoiceRecorderButton(Recorded onRecorded, Cancelled onCancelled,
                        std::unique_ptr<VoiceNoteRecording> recording = {},
                        QWidget* parent = nullptr);
    ~VoiceRecorderButton() override;

    // The three actions; each does nothing while busy, and stop / cancel only while recording.
    QCoro::Task<void> start();
    QCoro::Task<void> stop();
    QCoro::Task<void> cancel();

    [[nodiscard]] bool isRecording() const { return m_recording->isRecording(); }
    [[nodiscard]] bool isBusy() const { return m_recording->isBusy(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_recording->error(); }
    [[nodiscard]] const std::optional<QString>& currentPath() const
    {
        return m_recording->currentPath();
    }
    [[nodiscard]] qint64 elapsedMs() const { return m_recording->elapsedMs(); }
    // The running time as shown ("mm:ss", "h:mm:ss" from an hour on).
    [[nodiscard]] QString elapsedText() const { return m_recording->elapsedText(); }
    [[nodiscard]] VoiceNoteRecording& recording() const { return *m_recording; }

    [[nodiscard]] PrimaryButton* recordButton() const { return m_record; }
    [[nodiscard]] PrimaryButton* stopButton() const { return m_stop; }
    [[nodiscard]] TextActionButton* cancelButton() const { return m_cancel; }

    // Tests: where "now" comes from for the running time (milliseconds, any origin).
    void setClockForTesting(std::function<qint64()> nowMs);

private:
    void rebuild();

    std::unique_ptr<VoiceNoteRecording> m_recording;

    QStackedLayout* m_views = nullptr;
    PrimaryButton* m_record = nullptr;
    StyledTextLabel* m_errorLabel = nullptr;
    QWidget* m_strip = nullptr;
    PulsingDot* m_dot = nullptr;
    StyledTextLabel* m_time = nullptr;
    PrimaryButton* m_stop = nullptr;
    TextActionButton* m_cancel = nullptr;
};

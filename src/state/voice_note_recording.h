#pragma once

#include "state/voice_note_recorder.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The recording of voice notes for one voice-note button: start asks for the microphone and
// starts the recorder, stop hands the file and its length to the host, cancel deletes the file.
// Notes are AAC-LC in an .m4a file (mono, 44.1 kHz, 128 kbit/s) in the run's private voice-note
// folder. The pending recorder call is the busy flag: while one awaits the recorder, a second
// start, stop or cancel does nothing. A recorder failure is logged and the recording returns to
// idle. Every change ends in changed(); the running time ticks in elapsedChanged().
//
// Lifetime: destroyed while recording, it stops the recorder, deletes the file and calls nobody;
// destroyed while the recorder starts, it stops it once started and leaves nothing behind. A stop
// under way when it is destroyed still hands its note to the host. UI thread only.
class VoiceNoteRecording final : public QObject {
    Q_OBJECT
public:
    using Recorded = std::function<void(const QString& path, qint64 durationMs)>;
    using Cancelled = std::function<void()>;

    // Makes the recorder on the first recording when none was given; a null recorder fails the
    // start, logged with the text of `why`.
    struct RecorderFactory {
        std::function<std::unique_ptr<VoiceNoteRecorder>()> make;
        std::function<QString()> why;
    };

    static constexpr int kTickMs = 250;
    static inline const QString kPermissionError =
        QStringLiteral("Microphone is off. Turn it on in Settings to record a voice note.");
    static inline const QString kStartError =
        QStringLiteral("Could not start recording. Please try again.");

    explicit VoiceNoteRecording(std::unique_ptr<VoiceNoteRecorder> recorder = {},
                                QObject* parent = nullptr);
    ~VoiceNoteRecording() override;

    // Used on the first recording when no recorder was given.
    void setRecorderFactory(RecorderFactory factory);
    // Who hears of a note kept or a recording cancelled (empty: nobody).
    void setHandlers(Recorded onRecorded, Cancelled onCancelled);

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

    // Tests: where "now" comes from for the running time (milliseconds, any origin).
    void setClockForTesting(std::function<qint64()> nowMs);

Q_SIGNALS:
    void changed();
    void elapsedChanged();

private:
    void resetState();
    void tick();
    [[nodiscard]] qint64 nowMs() const;

    // Shared with the actions in flight, so a recorder outlives a recording discarded mid-start.
    std::shared_ptr<VoiceNoteRecorder> m_recorder;
    RecorderFactory m_factory;
    Recorded m_onRecorded;
    Cancelled m_onCancelled;
    std::function<qint64()> m_clock;
    QTimer m_ticker;
    std::optional<qint64> m_startedAt;
    std::optional<QString> m_currentPath;
    qint64 m_elapsedMs = 0;
    bool m_recording = false;
    // A recorder call is under way.
    bool m_busy = false;
    std::optional<QString> m_error;
};

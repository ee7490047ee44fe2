#pragma once

#include "services/media/ffmpeg_args.h"
#include "utils/single_flight.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QProcess>

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Where ffmpeg and ffprobe are: full paths into one folder, or the bare names for the system
// search path.
struct FfmpegBinaries {
    QString ffmpeg;
    QString ffprobe;

    friend bool operator==(const FfmpegBinaries&, const FfmpegBinaries&) = default;
};

// The phases of a build as the editable media show them.
enum class VideoRenderPhase { idle, rendering, done, error };
enum class AudioRenderPhase { idle, rendering, done, error };

// The caller's grip on one build: cancel() ends its process (at once when it runs, as soon as it
// starts when it has not started yet). Made fresh for every build; `cancelled` is never cleared.
class FfmpegRenderHandle final {
public:
    void cancel();
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }
    [[nodiscard]] bool isRunning() const { return !m_process.isNull(); }

    // Used by the service: attaching a process to a cancelled handle kills it at once.
    void attach(QProcess* process);
    void detach();

private:
    QPointer<QProcess> m_process;
    bool m_cancelled = false;
};

// Finds a runnable pair of ffmpeg and ffprobe and reads videos with ffprobe. The tools are only
// ever started with argument lists, never through a shell, and only from the installed tools
// folder, the system search path, or the folder the user named in the preference
// "ffmpeg_custom_dir" (on Unix a folder or tool that others may write is passed over).
// Process-wide, UI thread only.
class FfmpegService final {
public:
    [[nodiscard]] static FfmpegService& instance();

    // The pair found by the first lookup of the run (also when it found nothing) until
    // resetCache(); callers that arrive while a lookup runs share it.
    QCoro::Task<std::optional<FfmpegBinaries>> locate();
    // Forgets the pair and any lookup in flight (whose result is then dropped), so that the
    // next locate() searches again.
    void resetCache();

    // Throws FfmpegUnavailableException without tools, FfmpegException when the file cannot
    // be read as a video.
    QCoro::Task<VideoSourceInfo> probe(QString path);

    // The facts in ffprobe's JSON ("-show_streams -show_format"). Throws FfmpegException.
    [[nodiscard]] static VideoSourceInfo readProbe(const nlohmann::ordered_json& json);

    // The first encoder of FfmpegArgs::detectionOrder() that the located ffmpeg lists; cached
    // once found. None without tools or when the build offers none of them (not cached).
    QCoro::Task<std::optional<VideoEncoder>> detectEncoder();
    // Runs ffmpeg with the argument list (no shell) without blocking the UI thread; progress
    // gets fractions 0..1 from the "out_time_us=" lines over `totalMs`, and 1.0 at the end.
    // Throws FfmpegUnavailableException without tools, FfmpegCancelledException after a cancel
    // and FfmpegException "Couldn't finish building the video. Please try again." when the tool
    // fails.
    QCoro::Task<void> render(QStringList arguments, qint64 totalMs,
                             std::shared_ptr<FfmpegRenderHandle> handle,
                             std::function<void(double)> progress);
    // The length of an audio file. Throws FfmpegUnavailableException or FfmpegException.
    QCoro::Task<AudioSourceInfo> probeAudio(QString path);
    [[nodiscard]] static AudioSourceInfo readAudioProbe(const nlohmann::ordered_json& json);
    // 600 peak values 0..1 of the file's sound (mono, 4000 samples a second); empty without
    // tools or sound.
    QCoro::Task<QList<double>> decodePcmPeaks(QString path);

    // The pure steps of the above, for tests.
    [[nodiscard]] static std::optional<VideoEncoder> pickEncoder(const QString& encoderList);
    [[nodiscard]] static std::optional<double> progressOf(const QString& line, qint64 totalMs);
    [[nodiscard]] static QList<double> peaksOf(const QByteArray& s16le);
    static constexpr int kPeakCount = 600;

    // The folders searched, in order; an empty text stands for the system search path.
    [[nodiscard]] static QStringList candidateFolders();

    // How long one tool may run before it is ended.
    static constexpr std::chrono::milliseconds kVersionCheckLimit{15000};
    static constexpr std::chrono::milliseconds kProbeLimit{60000};

    FfmpegService(const FfmpegService&) = delete;
    FfmpegService& operator=(const FfmpegService&) = delete;

private:
    FfmpegService();

    QCoro::Task<std::optional<FfmpegBinaries>> search(quint64 generation);

    std::optional<FfmpegBinaries> m_found;
    bool m_finished = false;
    quint64 m_generation = 0;
    // Replaced by resetCache(); a lookup keeps its own flight alive while it runs.
    std::shared_ptr<SingleFlight<std::optional<FfmpegBinaries>>> m_flight;
    std::optional<VideoEncoder> m_encoder;
};

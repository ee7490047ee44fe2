#pragma once

#include "utils/single_flight.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

// Where ffmpeg and ffprobe are: full paths into one folder, or the bare names for the system
// search path.
struct FfmpegBinaries {
    QString ffmpeg;
    QString ffprobe;

    friend bool operator==(const FfmpegBinaries&, const FfmpegBinaries&) = default;
};

// The basic facts of a video as it is displayed (after rotation).
struct VideoSourceInfo {
    int width = 0;
    int height = 0;
    qint64 durationMs = 0;
    bool hasAudio = false;

    friend bool operator==(const VideoSourceInfo&, const VideoSourceInfo&) = default;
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
};

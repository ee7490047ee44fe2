#pragma once

#include "services/media/media_edit_params.h"

#include <QString>
#include <QStringList>

#include <optional>

// The H.264-class encoders the program can use, in the order they are looked for.
enum class VideoEncoder { mediaFoundation, openH264, x264, mpeg4 };

// The basic facts of a video as it is displayed (after rotation).
struct VideoSourceInfo {
    int width = 0;
    int height = 0;
    qint64 durationMs = 0;
    bool hasAudio = false;

    friend bool operator==(const VideoSourceInfo&, const VideoSourceInfo&) = default;
};

// The audio file's length as ffprobe read it.
struct AudioSourceInfo {
    qint64 durationMs = 0;
};

namespace FfmpegArgs {

// The name after "-c:v".
[[nodiscard]] QString codecName(VideoEncoder encoder);
// "VideoEncoder." + the value name.
[[nodiscard]] QString encoderText(VideoEncoder encoder);
// The encoders in the order detection tries them: the platform encoders first, then libx264
// before mpeg4 (H.264 that browsers and platforms play).
[[nodiscard]] QList<VideoEncoder> detectionOrder();

// Seconds with exactly three decimals.
[[nodiscard]] QString seconds(qint64 ms);
// Three decimals without trailing zeros or point: 1.0 -> "1", 0.75 -> "0.75".
[[nodiscard]] QString factor(double value);
// Floor, lowest bit cleared, at least 2.
[[nodiscard]] int evenDim(double size);
// W x H x 30 x 0.08 / 1000, rounded, within 1000..20000 (kbit/s).
[[nodiscard]] int targetBitrateKbps(int width, int height);

// The input options that stand before every "-i" of a file the service sent (and before the
// path of every ffprobe run): the tool reads local files only, and only through the demuxers of
// the containers the editors take (MP4 and MOV, Matroska and WebM, MP3, WAV, AAC, Ogg, FLAC).
// The tool picks its demuxer from the content, not the name: without this, an HLS or DASH
// playlist (or a concat list) staged as "clip.mp4" would read every local file it names into
// the probe and the edited export.
[[nodiscard]] QStringList inputGuard();
// Whether ffprobe's "format_name" (the demuxer's names, comma-separated) is one of the guard's
// demuxers. An empty name is not.
[[nodiscard]] bool isHandledContainer(const QString& formatName);

// One ffmpeg run that makes the edited MP4 at `outputPath`. Each entry is one argument; no shell
// ever reads them.
[[nodiscard]] QStringList buildVideo(VideoEncoder encoder, const VideoSourceInfo& info,
                                     const QString& inputPath, const QString& outputPath,
                                     const VideoEditParams& params);
// One ffmpeg run that makes the edited M4A at `outputPath`.
[[nodiscard]] QStringList buildAudio(const AudioSourceInfo& info, const QString& inputPath,
                                     const QString& outputPath, const AudioEditParams& params);

// Why an edit cannot be built (a speed that is not a positive number, an empty or inverted
// kept range, a crop outside the frame); none when it can.
[[nodiscard]] std::optional<QString> videoEditProblem(const VideoEditParams& params,
                                                      qint64 sourceMs);
[[nodiscard]] std::optional<QString> audioEditProblem(const AudioEditParams& params,
                                                      qint64 sourceMs);

} // namespace FfmpegArgs

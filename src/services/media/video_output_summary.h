#pragma once

#include "services/media/media_edit_params.h"

#include <QSize>
#include <QString>

struct VideoSourceInfo;

// What an edit of a video will produce, as the video studio's rails summarise it.
namespace VideoOutputSummary {

// The kept part of the source (trim end 0 or less, or past the end, means the end) at the
// speed (0 or less counts as 1), rounded to whole milliseconds.
[[nodiscard]] qint64 outputDurationMs(qint64 sourceDurationMs, const VideoEditParams& params);
// The frame after turning, cropping and scaling, each side made even and held to 2 … 1,048,576.
[[nodiscard]] QSize outputSize(int width, int height, const VideoEditParams& params);
// "00:07", "03:25"; 100 minutes and more grow to three digits.
[[nodiscard]] QString formatLength(qint64 ms);
// "Silent", "1 audio track", "3 audio tracks": the music tracks plus the source's own sound
// when it has one that is not muted.
[[nodiscard]] QString tracksText(const VideoSourceInfo& source, const VideoEditParams& params);
// "100%", "35%", or "Muted" at 0 or less.
[[nodiscard]] QString volumeText(double volume);

} // namespace VideoOutputSummary

#pragma once

#include "services/media/media_edit_params.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

struct VideoSourceInfo;

// The "videoCompositionV1" recipe that is saved beside an edited video: the parametric edit
// against its source, so that the derived video can be opened for editing again. Music tracks
// carry only their staged file's name, never a path of this computer.
namespace VideoComposition {

[[nodiscard]] nlohmann::ordered_json toComposition(const VideoEditParams& params,
                                                   const QString& sourceAssetId,
                                                   const VideoSourceInfo& source);
// The edit of a readable recipe; none for anything else. Never throws. Paths are read as
// written; the caller decides which of them it may use.
[[nodiscard]] std::optional<VideoEditParams> fromComposition(const nlohmann::ordered_json& recipe);
// "Trimmed to 0:10, Speed 1.5×, 2 music tracks"; empty when nothing named changed.
[[nodiscard]] QString summarizeVideoEdit(const VideoEditParams& params, qint64 sourceDurationMs);

// The edit with only the music tracks whose file name names an existing file of this program's
// staging folder (given the full path there); every other track is dropped, its file untouched.
[[nodiscard]] VideoEditParams keepOwnMusic(VideoEditParams params);

[[nodiscard]] QString formatDuration(qint64 ms);
[[nodiscard]] QString formatFactor(double value);

} // namespace VideoComposition

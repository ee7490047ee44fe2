#include "services/artifacts/video_composition.h"

#include "services/media/ffmpeg_service.h"
#include "services/media/media_staging.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

namespace {

using Json = nlohmann::ordered_json;

double vcRound(double value)
{
    return MediaEdit::roundTo(value, 4);
}

std::optional<double> vcToDouble(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) {
        return std::nullopt;
    }
    return found->get<double>();
}

std::optional<qint64> vcToInt(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) {
        return std::nullopt;
    }
    if (found->is_number_float()) {
        const double value = found->get<double>();
        if (!std::isfinite(value) || std::abs(value) > 9e15) {
            return std::nullopt;
        }
        return qint64(std::trunc(value));
    }
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        return value > std::uint64_t(9e15) ? std::nullopt : std::optional<qint64>(qint64(value));
    }
    return found->get<qint64>();
}

Json vcAsMap(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_object()) {
        return Json::object();
    }
    return *found;
}

std::optional<QString> vcText(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

bool vcIsTrue(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

} // namespace

Json VideoComposition::toComposition(const VideoEditParams& params, const QString& sourceAssetId,
                                     const VideoSourceInfo& source)
{
    const qint64 end = params.effectiveEndMs(source.durationMs);
    Json canvas = Json::object();
    canvas["preset"] = source.width < source.height ? "portrait" : "landscape";
    canvas["width"] = source.width;
    canvas["height"] = source.height;
    canvas["fps"] = 30;

    Json transform = Json::object();
    transform["x"] = 0;
    transform["y"] = 0;
    transform["scale"] = vcRound(params.scale);
    transform["rotation"] = int((((params.quarterTurns % 4) + 4) % 4) * 90);
    transform["flipH"] = params.flipH;
    transform["flipV"] = params.flipV;
    transform["opacity"] = 1;
    Json crop = Json::object();
    crop["left"] = vcRound(params.cropLeft);
    crop["top"] = vcRound(params.cropTop);
    crop["right"] = vcRound(1.0 - params.cropRight);
    crop["bottom"] = vcRound(1.0 - params.cropBottom);
    Json provenance = Json::object();
    provenance["producer"] = "manual-edit";
    provenance["operationName"] = "video_edit.parametric";
    Json metadata = Json::object();
    metadata["trimEndWasOpen"] = params.trimEndMs <= 0;

    Json clip = Json::object();
    clip["id"] = "c1";
    clip["assetId"] = sourceAssetId.toStdString();
    clip["assetKind"] = "video";
    clip["start"] = 0;
    clip["sourceIn"] = params.trimStartMs;
    clip["sourceOut"] = end;
    clip["transform"] = transform;
    clip["crop"] = crop;
    clip["speed"] = vcRound(params.speed);
    clip["gain"] = vcRound(params.originalVolume);
    clip["provenance"] = provenance;
    clip["metadata"] = metadata;

    Json videoTrack = Json::object();
    videoTrack["id"] = "t1";
    videoTrack["kind"] = "video";
    videoTrack["clips"] = Json::array({clip});
    Json tracks = Json::array({videoTrack});

    if (!params.musicTracks.isEmpty()) {
        Json clips = Json::array();
        for (const VideoAudioTrack& track : params.musicTracks) {
            Json music = Json::object();
            music["id"] = track.id.toStdString();
            music["assetId"] = nullptr;
            music["assetKind"] = "audio";
            music["start"] = 0;
            music["gain"] = vcRound(track.volume);
            Json trackMeta = Json::object();
            trackMeta["name"] = track.name.toStdString();
            // Only the staged copy's file name: a path of this computer never leaves it.
            trackMeta["localPath"] = QFileInfo(track.localPath).fileName().toStdString();
            music["metadata"] = trackMeta;
            clips.push_back(std::move(music));
        }
        Json audioTrack = Json::object();
        audioTrack["id"] = "t2";
        audioTrack["kind"] = "audio";
        audioTrack["clips"] = std::move(clips);
        tracks.push_back(std::move(audioTrack));
    }

    Json recipe = Json::object();
    recipe["schema"] = "videoCompositionV1";
    recipe["canvas"] = canvas;
    recipe["tracks"] = tracks;
    return recipe;
}

std::optional<VideoEditParams> VideoComposition::fromComposition(const Json& recipe)
{
    try {
        if (!recipe.is_object() ||
            vcText(recipe, "schema") != QLatin1String("videoCompositionV1")) {
            return std::nullopt;
        }
        const auto tracks = recipe.find("tracks");
        if (tracks == recipe.end() || !tracks->is_array()) {
            return std::nullopt;
        }
        std::optional<Json> videoClip;
        std::vector<Json> audioClips;
        for (const Json& track : *tracks) {
            if (!track.is_object()) {
                continue;
            }
            const auto clips = track.find("clips");
            if (clips == track.end() || !clips->is_array()) {
                continue;
            }
            const std::optional<QString> kind = vcText(track, "kind");
            if (kind == QLatin1String("video")) {
                if (!videoClip && !clips->empty() && clips->front().is_object()) {
                    videoClip = clips->front();
                }
            } else if (kind == QLatin1String("audio")) {
                for (const Json& clip : *clips) {
                    if (clip.is_object()) {
                        audioClips.push_back(clip);
                    }
                }
            }
        }
        if (!videoClip) {
            return std::nullopt;
        }
        const Json transform = vcAsMap(*videoClip, "transform");
        const Json crop = vcAsMap(*videoClip, "crop");
        const Json metadata = vcAsMap(*videoClip, "metadata");
        VideoEditParams params;
        params.trimStartMs = vcToInt(*videoClip, "sourceIn").value_or(0);
        params.trimEndMs =
            vcIsTrue(metadata, "trimEndWasOpen") ? 0 : vcToInt(*videoClip, "sourceOut").value_or(0);
        const qint64 turns = vcToInt(transform, "rotation").value_or(0) / 90;
        params.quarterTurns = ((turns % 4) + 4) % 4;
        params.flipH = vcIsTrue(transform, "flipH");
        params.flipV = vcIsTrue(transform, "flipV");
        params.cropLeft = vcToDouble(crop, "left").value_or(0.0);
        params.cropTop = vcToDouble(crop, "top").value_or(0.0);
        params.cropRight = 1.0 - vcToDouble(crop, "right").value_or(0.0);
        params.cropBottom = 1.0 - vcToDouble(crop, "bottom").value_or(0.0);
        params.scale = vcToDouble(transform, "scale").value_or(1.0);
        params.speed = vcToDouble(*videoClip, "speed").value_or(1.0);
        params.originalVolume = vcToDouble(*videoClip, "gain").value_or(1.0);
        for (const Json& clip : audioClips) {
            const Json meta = vcAsMap(clip, "metadata");
            const QString localPath = vcText(meta, "localPath").value_or(QString());
            const QString name = vcText(meta, "name").value_or(QString());
            const QString id = vcText(clip, "id").value_or(QString());
            if (localPath.isEmpty() || name.isEmpty() || id.isEmpty()) {
                continue;
            }
            params.musicTracks.append(
                VideoAudioTrack{id, localPath, name, vcToDouble(clip, "gain").value_or(1.0)});
        }
        return params;
    } catch (...) {
        return std::nullopt;
    }
}

QString VideoComposition::formatDuration(qint64 ms)
{
    const qint64 seconds = std::llround(double(ms) / 1000.0);
    return QString::number(seconds / 60) + u':' +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString VideoComposition::formatFactor(double value)
{
    QString text = QString::number(value, 'f', 2);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
        if (text.endsWith(u'.')) {
            text.chop(1);
        }
    }
    return text;
}

QString VideoComposition::summarizeVideoEdit(const VideoEditParams& params, qint64 sourceDurationMs)
{
    QStringList phrases;
    const qint64 end = params.effectiveEndMs(sourceDurationMs);
    if (params.trimStartMs != 0 || end != sourceDurationMs) {
        phrases << QStringLiteral("Trimmed to ") +
                       formatDuration(std::max<qint64>(end - params.trimStartMs, 0));
    }
    const qint64 turns = ((params.quarterTurns % 4) + 4) % 4;
    if (turns != 0) {
        phrases << QStringLiteral("Rotated %1°").arg(turns * 90);
    }
    if (params.flipH || params.flipV) {
        phrases << QStringLiteral("Flipped");
    }
    if (params.hasCrop()) {
        phrases << QStringLiteral("Cropped");
    }
    if (std::abs(params.scale - 1.0) > 0.001) {
        phrases << QStringLiteral("Resized");
    }
    if (std::abs(params.speed - 1.0) > 0.001) {
        phrases << QStringLiteral("Speed ") + formatFactor(params.speed) + QStringLiteral("×");
    }
    if (params.originalVolume <= 0.001) {
        phrases << QStringLiteral("Original sound muted");
    } else if (std::abs(params.originalVolume - 1.0) > 0.001) {
        phrases << QStringLiteral("Volume adjusted");
    }
    const qsizetype music = params.musicTracks.size();
    if (music > 0) {
        phrases << QString::number(music) + QStringLiteral(" music track") +
                       (music == 1 ? QString() : QStringLiteral("s"));
    }
    return phrases.join(QStringLiteral(", "));
}

VideoEditParams VideoComposition::keepOwnMusic(VideoEditParams params)
{
    QList<VideoAudioTrack> kept;
    for (const VideoAudioTrack& track : params.musicTracks) {
        if (const std::optional<QString> own = MediaStaging::resolveOwn(track.localPath)) {
            VideoAudioTrack copy = track;
            copy.localPath = *own;
            kept.append(copy);
        } else {
            debugPrint(lcArtifacts(),
                       QStringLiteral("[ArtifactPanel] reopened edit: a music track without its "
                                      "staged copy was dropped"));
        }
    }
    params.musicTracks = kept;
    return params;
}

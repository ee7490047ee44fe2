#include "services/media/video_output_summary.h"

#include "services/media/ffmpeg_service.h"

#include <algorithm>
#include <cmath>

namespace VideoOutputSummary {

qint64 outputDurationMs(qint64 sourceDurationMs, const VideoEditParams& params)
{
    const qint64 duration = std::max<qint64>(0, sourceDurationMs);
    qint64 end = params.trimEndMs;
    if (end < 1 || end > duration) {
        end = duration;
    }
    const qint64 kept = std::clamp<qint64>(end - params.trimStartMs, 0, duration);
    const double speed = params.speed <= 0 ? 1.0 : params.speed;
    return qint64(std::llround(double(kept) / speed));
}

QSize outputSize(int width, int height, const VideoEditParams& params)
{
    const bool turned = params.quarterTurns % 2 != 0;
    const double baseWidth = turned ? height : width;
    const double baseHeight = turned ? width : height;
    const auto side = [&params](double base, double from, double to) {
        qint64 value = std::llround(base * (to - from) * params.scale);
        if (value % 2 != 0) {
            value -= 1;
        }
        return int(std::clamp<qint64>(value, 2, 1048576));
    };
    return {side(baseWidth, params.cropLeft, params.cropRight),
            side(baseHeight, params.cropTop, params.cropBottom)};
}

QString formatLength(qint64 ms)
{
    const qint64 seconds = std::llround(double(std::max<qint64>(0, ms)) / 1000.0);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString tracksText(const VideoSourceInfo& source, const VideoEditParams& params)
{
    const qsizetype count =
        params.musicTracks.size() + (source.hasAudio && params.originalVolume > 0 ? 1 : 0);
    if (count == 0) {
        return QStringLiteral("Silent");
    }
    if (count == 1) {
        return QStringLiteral("1 audio track");
    }
    return QString::number(count) + QStringLiteral(" audio tracks");
}

QString volumeText(double volume)
{
    if (volume <= 0) {
        return QStringLiteral("Muted");
    }
    return QString::number(std::lround(volume * 100)) + QLatin1Char('%');
}

} // namespace VideoOutputSummary

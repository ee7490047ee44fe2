#include "state/studio/video_scenes_rules.h"

#include "state/domain_services/video_compose_service.h"

#include <cmath>

namespace VideoScenesRules {

namespace {

std::optional<double> scenesNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

double roundedTo2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

} // namespace

void recomputeStarts(Json& clips)
{
    if (!clips.is_array()) {
        return;
    }
    qint64 at = 0;
    for (Json& clip : clips) {
        if (!clip.is_object()) {
            continue;
        }
        clip["start"] = at;
        at += VideoComposeService::timelineLengthMs(clip);
    }
}

void reorder(Json& clips, int from, int to)
{
    if (!clips.is_array() || from < 0 || from >= int(clips.size())) {
        return;
    }
    if (from < to) {
        --to;
    }
    to = std::clamp(to, 0, int(clips.size()) - 1);
    Json moved = clips[size_t(from)];
    clips.erase(clips.begin() + from);
    clips.insert(clips.begin() + to, moved);
    recomputeStarts(clips);
}

std::optional<QString> validationMessage(const QString& start, const QString& end)
{
    const auto s = scenesNumber(start);
    const auto e = scenesNumber(end);
    if (!s || !e) {
        return QStringLiteral("Enter valid numbers for start and end.");
    }
    if (*s < 0) {
        return QStringLiteral("Start can't be negative.");
    }
    if (std::llround(*e * 1000) - std::llround(*s * 1000) < 100) {
        return QStringLiteral("End must be after start.");
    }
    return std::nullopt;
}

bool isValid(const QString& start, const QString& end)
{
    return !validationMessage(start, end);
}

Json appliedClip(const Json& clip, double startSeconds, double endSeconds, double speed,
                 double gain)
{
    Json out = clip;
    out["sourceIn"] = std::llround(startSeconds * 1000);
    out["sourceOut"] = std::llround(endSeconds * 1000);
    out["speed"] = roundedTo2(speed);
    out["gain"] = roundedTo2(gain);
    return out;
}

QString secondsText(qint64 milliseconds)
{
    return QString::number(double(milliseconds) / 1000.0, 'f', 1);
}

} // namespace VideoScenesRules

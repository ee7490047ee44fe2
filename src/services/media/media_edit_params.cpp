#include "services/media/media_edit_params.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The shortest text that reads back to the same double, always with a fractional part.
std::string mepDouble(double value)
{
    char buffer[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    std::string text(buffer);
    if (text.find_first_of(".eEn") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string mepBool(bool value)
{
    return value ? "true" : "false";
}

std::string mepJsonString(const QString& text)
{
    std::string out = "\"";
    for (const char c : text.toStdString()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

qint64 mepEffectiveEnd(qint64 trimEndMs, qint64 sourceMs)
{
    return trimEndMs > 0 && trimEndMs <= sourceMs ? trimEndMs : sourceMs;
}

qint64 mepTrimmed(qint64 trimStartMs, qint64 trimEndMs, qint64 sourceMs)
{
    const qint64 length = mepEffectiveEnd(trimEndMs, sourceMs) - trimStartMs;
    return length >= 1 ? length : 0;
}

} // namespace

double MediaEdit::roundTo(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return value;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return std::strtod(buffer, nullptr);
}

VideoAudioTrack VideoAudioTrack::withVolume(double newVolume) const
{
    VideoAudioTrack copy = *this;
    copy.volume = newVolume;
    return copy;
}

const VideoEditParams& VideoEditParams::identity()
{
    static const VideoEditParams params;
    return params;
}

QString VideoEditParams::canonical() const
{
    const auto r4 = [](double v) { return mepDouble(MediaEdit::roundTo(v, 4)); };
    std::string music = "[";
    for (qsizetype i = 0; i < musicTracks.size(); ++i) {
        if (i > 0) {
            music += ',';
        }
        music += "{\"id\":" + mepJsonString(musicTracks[i].id) +
                 ",\"volume\":" + mepDouble(MediaEdit::roundTo(musicTracks[i].volume, 3)) + '}';
    }
    music += ']';
    const std::string text =
        "{\"cropBottom\":" + r4(cropBottom) + ",\"cropLeft\":" + r4(cropLeft) +
        ",\"cropRight\":" + r4(cropRight) + ",\"cropTop\":" + r4(cropTop) +
        ",\"flipH\":" + mepBool(flipH) + ",\"flipV\":" + mepBool(flipV) +
        ",\"musicTracks\":" + music + ",\"originalVolume\":" + r4(originalVolume) +
        ",\"quarterTurns\":" + std::to_string(quarterTurns) + ",\"scale\":" + r4(scale) +
        ",\"speed\":" + r4(speed) + ",\"trimEndMs\":" + std::to_string(trimEndMs) +
        ",\"trimStartMs\":" + std::to_string(trimStartMs) + '}';
    return QString::fromStdString(text);
}

qint64 VideoEditParams::effectiveEndMs(qint64 sourceMs) const
{
    return mepEffectiveEnd(trimEndMs, sourceMs);
}

qint64 VideoEditParams::trimmedDurationMs(qint64 sourceMs) const
{
    return mepTrimmed(trimStartMs, trimEndMs, sourceMs);
}

qint64 VideoEditParams::outputDurationMs(qint64 sourceMs) const
{
    return std::llround(double(trimmedDurationMs(sourceMs)) / speed);
}

bool VideoEditParams::hasCrop() const
{
    return cropLeft > 0.001 || cropTop > 0.001 || cropRight < 0.999 || cropBottom < 0.999;
}

bool VideoEditParams::isIdentity(qint64 sourceMs) const
{
    return trimStartMs == 0 && effectiveEndMs(sourceMs) == sourceMs && quarterTurns == 0 &&
           !flipH && !flipV && !hasCrop() && std::abs(scale - 1.0) < 0.001 &&
           std::abs(speed - 1.0) < 0.001 && std::abs(originalVolume - 1.0) < 0.001 &&
           musicTracks.isEmpty();
}

VideoEditParams VideoEditParams::withoutCrop() const
{
    VideoEditParams copy = *this;
    copy.cropLeft = 0.0;
    copy.cropTop = 0.0;
    copy.cropRight = 1.0;
    copy.cropBottom = 1.0;
    return copy;
}

const AudioEditParams& AudioEditParams::identity()
{
    static const AudioEditParams params;
    return params;
}

QString AudioEditParams::canonical() const
{
    const std::string text = "{\"fadeInMs\":" + std::to_string(fadeInMs) +
                             ",\"fadeOutMs\":" + std::to_string(fadeOutMs) +
                             ",\"gainDb\":" + mepDouble(MediaEdit::roundTo(gainDb, 4)) +
                             ",\"normalize\":" + mepBool(normalize) +
                             ",\"reverse\":" + mepBool(reverse) +
                             ",\"trimEndMs\":" + std::to_string(trimEndMs) +
                             ",\"trimStartMs\":" + std::to_string(trimStartMs) + '}';
    return QString::fromStdString(text);
}

qint64 AudioEditParams::effectiveEndMs(qint64 sourceMs) const
{
    return mepEffectiveEnd(trimEndMs, sourceMs);
}

qint64 AudioEditParams::trimmedDurationMs(qint64 sourceMs) const
{
    return mepTrimmed(trimStartMs, trimEndMs, sourceMs);
}

bool AudioEditParams::isIdentity(qint64 sourceMs) const
{
    return trimStartMs == 0 && effectiveEndMs(sourceMs) == sourceMs && std::abs(gainDb) < 0.001 &&
           fadeInMs == 0 && fadeOutMs == 0 && !normalize && !reverse;
}

bool AudioEditParams::reverseTooLongFor(qint64 sourceMs) const
{
    return trimmedDurationMs(sourceMs) > MediaEdit::kMaxReverseMs;
}

qint64 AudioEditParams::fadeOutStartMs(qint64 sourceMs) const
{
    const qint64 start = trimmedDurationMs(sourceMs) - fadeOutMs;
    return start > 0 ? start : 0;
}

#pragma once

#include <QList>
#include <QString>

// One added music file of a video edit. Tracks are found by their id; the path is the private
// staged copy, the name the file name the user picked.
struct VideoAudioTrack {
    QString id;
    QString localPath;
    QString name;
    double volume = 1.0;

    [[nodiscard]] VideoAudioTrack withVolume(double newVolume) const;
};

// The whole edit of a video as one value: the kept range, turns and mirroring, the crop (of the
// frame as shown after turning), the size factor, the speed, the source's own volume and added
// music. Values are swapped whole; two edits are the same exactly when their canonical texts are
// equal.
struct VideoEditParams {
    qint64 trimStartMs = 0;
    // 0 (or anything not above 0, or beyond the source) means to the end of the source.
    qint64 trimEndMs = 0;
    qint64 quarterTurns = 0;
    bool flipH = false;
    bool flipV = false;
    double cropLeft = 0.0;
    double cropTop = 0.0;
    double cropRight = 1.0;
    double cropBottom = 1.0;
    double scale = 1.0;
    double speed = 1.0;
    double originalVolume = 1.0;
    QList<VideoAudioTrack> musicTracks;

    [[nodiscard]] static const VideoEditParams& identity();

    // Compact JSON with the keys in alphabetical order, doubles rounded to four decimals (music
    // volumes to three); a track's path and name do not take part.
    [[nodiscard]] QString canonical() const;
    // The kept range's end: trimEndMs when above 0 and not beyond the source, else the source's
    // length.
    [[nodiscard]] qint64 effectiveEndMs(qint64 sourceMs) const;
    [[nodiscard]] qint64 trimmedDurationMs(qint64 sourceMs) const;
    // The trimmed length over the speed, to the nearest millisecond.
    [[nodiscard]] qint64 outputDurationMs(qint64 sourceMs) const;
    [[nodiscard]] bool isIdentity(qint64 sourceMs) const;
    [[nodiscard]] bool hasCrop() const;
    [[nodiscard]] VideoEditParams withoutCrop() const;
};

// The whole edit of an audio file.
struct AudioEditParams {
    qint64 trimStartMs = 0;
    qint64 trimEndMs = 0;
    double gainDb = 0.0;
    qint64 fadeInMs = 0;
    qint64 fadeOutMs = 0;
    bool normalize = false;
    bool reverse = false;

    [[nodiscard]] static const AudioEditParams& identity();

    [[nodiscard]] QString canonical() const;
    [[nodiscard]] qint64 effectiveEndMs(qint64 sourceMs) const;
    [[nodiscard]] qint64 trimmedDurationMs(qint64 sourceMs) const;
    [[nodiscard]] bool isIdentity(qint64 sourceMs) const;
    // A kept range above ten minutes is not reversed.
    [[nodiscard]] bool reverseTooLongFor(qint64 sourceMs) const;
    // Where the fade-out starts within the trimmed clip; 0 when it is longer than the clip.
    [[nodiscard]] qint64 fadeOutStartMs(qint64 sourceMs) const;
};

namespace MediaEdit {
// Rounds to `decimals` places by fixed-point text and reading it back.
[[nodiscard]] double roundTo(double value, int decimals);
inline constexpr qint64 kMaxReverseMs = 600000;
} // namespace MediaEdit

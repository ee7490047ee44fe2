#include "services/media/ffmpeg_args.h"

#include <algorithm>
#include <cmath>

namespace {

// The demuxers of the containers the editors take, by the first name ffmpeg gives each.
const QStringList kFaDemuxers{
    QStringLiteral("mov"), QStringLiteral("matroska"), QStringLiteral("mp3"), QStringLiteral("wav"),
    QStringLiteral("aac"), QStringLiteral("ogg"),      QStringLiteral("flac")};

QString faFixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

QString FfmpegArgs::codecName(VideoEncoder encoder)
{
    switch (encoder) {
    case VideoEncoder::mediaFoundation:
        return QStringLiteral("h264_mf");
    case VideoEncoder::openH264:
        return QStringLiteral("libopenh264");
    case VideoEncoder::x264:
        return QStringLiteral("libx264");
    case VideoEncoder::mpeg4:
        return QStringLiteral("mpeg4");
    }
    return QStringLiteral("mpeg4");
}

QString FfmpegArgs::encoderText(VideoEncoder encoder)
{
    switch (encoder) {
    case VideoEncoder::mediaFoundation:
        return QStringLiteral("VideoEncoder.mediaFoundation");
    case VideoEncoder::openH264:
        return QStringLiteral("VideoEncoder.openH264");
    case VideoEncoder::x264:
        return QStringLiteral("VideoEncoder.x264");
    case VideoEncoder::mpeg4:
        return QStringLiteral("VideoEncoder.mpeg4");
    }
    return {};
}

QStringList FfmpegArgs::inputGuard()
{
    return {QStringLiteral("-protocol_whitelist"), QStringLiteral("file"),
            QStringLiteral("-format_whitelist"), kFaDemuxers.join(u',')};
}

bool FfmpegArgs::isHandledContainer(const QString& formatName)
{
    // The tool's own rule: a demuxer is allowed when any of its names is listed.
    const QStringList names = formatName.split(u',', Qt::SkipEmptyParts);
    return std::any_of(names.cbegin(), names.cend(),
                       [](const QString& name) { return kFaDemuxers.contains(name.trimmed()); });
}

QList<VideoEncoder> FfmpegArgs::detectionOrder()
{
    return {VideoEncoder::mediaFoundation, VideoEncoder::openH264, VideoEncoder::x264,
            VideoEncoder::mpeg4};
}

QString FfmpegArgs::seconds(qint64 ms)
{
    return faFixed(double(ms) / 1000.0, 3);
}

QString FfmpegArgs::factor(double value)
{
    QString text = faFixed(value, 3);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
        if (text.endsWith(u'.')) {
            text.chop(1);
        }
    }
    if (text == QLatin1String("-0")) {
        text = QStringLiteral("0");
    }
    return text;
}

int FfmpegArgs::evenDim(double size)
{
    const qint64 whole = qint64(std::floor(size)) & ~qint64(1);
    return int(std::max<qint64>(whole, 2));
}

int FfmpegArgs::targetBitrateKbps(int width, int height)
{
    const double kbps = double(width) * double(height) * 30.0 * 0.08 / 1000.0;
    return int(std::clamp<qint64>(std::llround(kbps), 1000, 20000));
}

QStringList FfmpegArgs::buildVideo(VideoEncoder encoder, const VideoSourceInfo& info,
                                   const QString& inputPath, const QString& outputPath,
                                   const VideoEditParams& params)
{
    const qint64 total = params.trimmedDurationMs(info.durationMs);
    const qint64 output = params.outputDurationMs(info.durationMs);
    QStringList args{QStringLiteral("-y"), QStringLiteral("-hide_banner")};
    if (params.trimStartMs > 0) {
        args << QStringLiteral("-ss") << seconds(params.trimStartMs);
    }
    if (total > 0) {
        args << QStringLiteral("-t") << seconds(total);
    }
    args << inputGuard() << QStringLiteral("-i") << inputPath;
    for (const VideoAudioTrack& track : params.musicTracks) {
        args << QStringLiteral("-stream_loop") << QStringLiteral("-1") << inputGuard()
             << QStringLiteral("-i") << track.localPath;
    }

    QStringList picture;
    int w = info.width;
    int h = info.height;
    switch (((params.quarterTurns % 4) + 4) % 4) {
    case 1:
        picture << QStringLiteral("transpose=1");
        std::swap(w, h);
        break;
    case 2:
        picture << QStringLiteral("transpose=1,transpose=1");
        break;
    case 3:
        picture << QStringLiteral("transpose=2");
        std::swap(w, h);
        break;
    default:
        break;
    }
    if (params.flipH) {
        picture << QStringLiteral("hflip");
    }
    if (params.flipV) {
        picture << QStringLiteral("vflip");
    }
    if (params.hasCrop()) {
        const auto side = [](double fraction, int full) {
            const qint64 raw =
                std::max<qint64>(qint64(std::floor(fraction * full)) & ~qint64(1), 2);
            return int(std::clamp<qint64>(raw, 2, std::max(2, evenDim(full))));
        };
        const int cw = side(params.cropRight - params.cropLeft, w);
        const int ch = side(params.cropBottom - params.cropTop, h);
        const int maxX = std::clamp(w - cw, 0, std::max(w, 0));
        const int maxY = std::clamp(h - ch, 0, std::max(h, 0));
        const int x = int(std::clamp<qint64>(std::llround(params.cropLeft * w), 0, maxX));
        const int y = int(std::clamp<qint64>(std::llround(params.cropTop * h), 0, maxY));
        picture << QStringLiteral("crop=%1:%2:%3:%4").arg(cw).arg(ch).arg(x).arg(y);
        w = cw;
        h = ch;
    }
    if (std::abs(params.scale - 1.0) > 0.001) {
        w = evenDim(w * params.scale);
        h = evenDim(h * params.scale);
        picture << QStringLiteral("scale=%1:%2").arg(w).arg(h);
    } else {
        const int ew = evenDim(w);
        const int eh = evenDim(h);
        if (ew != w || eh != h) {
            picture << QStringLiteral("scale=%1:%2").arg(ew).arg(eh);
        }
        w = ew;
        h = eh;
    }
    const double speed = std::clamp(params.speed, 0.5, 2.0);
    const bool speedChanged = std::abs(speed - 1.0) > 0.001;
    if (speedChanged) {
        picture << QStringLiteral("setpts=PTS/") + factor(speed);
    }

    QStringList chains;
    QStringList labels;
    if (info.hasAudio) {
        QStringList filters{QStringLiteral("volume=") + factor(params.originalVolume)};
        if (speedChanged) {
            filters << QStringLiteral("atempo=") + factor(speed);
        }
        chains << QStringLiteral("[0:a:0]") + filters.join(u',') + QStringLiteral("[a0]");
        labels << QStringLiteral("[a0]");
    }
    for (qsizetype i = 0; i < params.musicTracks.size(); ++i) {
        const QString label = QStringLiteral("[m%1]").arg(i);
        chains << QStringLiteral("[%1:a:0]volume=").arg(i + 1) +
                      factor(params.musicTracks[i].volume) + label;
        labels << label;
    }
    QStringList graph;
    if (!picture.isEmpty()) {
        graph << QStringLiteral("[0:v:0]") + picture.join(u',') + QStringLiteral("[vout]");
    }
    QString soundOut;
    if (labels.size() == 1) {
        graph << chains;
        soundOut = labels.first();
    } else if (labels.size() > 1) {
        graph << chains;
        graph << labels.join(QString()) + QStringLiteral("amix=inputs=%1").arg(labels.size()) +
                     QStringLiteral(":duration=longest:normalize=0[aout]");
        soundOut = QStringLiteral("[aout]");
    }
    if (!graph.isEmpty()) {
        args << QStringLiteral("-filter_complex") << graph.join(u';');
    }
    args << QStringLiteral("-map")
         << (picture.isEmpty() ? QStringLiteral("0:v:0") : QStringLiteral("[vout]"));
    if (soundOut.isEmpty()) {
        args << QStringLiteral("-an");
    } else {
        args << QStringLiteral("-map") << soundOut;
    }
    if (output > 0) {
        args << QStringLiteral("-t") << seconds(output);
    }
    args << QStringLiteral("-c:v") << codecName(encoder);
    if (encoder == VideoEncoder::x264) {
        args << QStringLiteral("-preset") << QStringLiteral("veryfast") << QStringLiteral("-crf")
             << QStringLiteral("20");
    } else {
        args << QStringLiteral("-b:v") << QString::number(targetBitrateKbps(w, h)) + u'k';
    }
    args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    if (!soundOut.isEmpty()) {
        args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
             << QStringLiteral("192k");
    }
    args << QStringLiteral("-movflags") << QStringLiteral("+faststart")
         << QStringLiteral("-progress") << QStringLiteral("pipe:1") << QStringLiteral("-nostats")
         << outputPath;
    return args;
}

QStringList FfmpegArgs::buildAudio(const AudioSourceInfo& info, const QString& inputPath,
                                   const QString& outputPath, const AudioEditParams& params)
{
    const qint64 d = info.durationMs;
    const qint64 t = params.trimmedDurationMs(d);
    const qint64 e = params.effectiveEndMs(d);
    QStringList args{QStringLiteral("-y"), QStringLiteral("-hide_banner")};
    args << inputGuard() << QStringLiteral("-i") << inputPath;
    QStringList filters;
    if (params.trimStartMs > 0 || e < d) {
        filters << QStringLiteral("atrim=start=") + seconds(params.trimStartMs) +
                       QStringLiteral(":end=") + seconds(e);
        filters << QStringLiteral("asetpts=PTS-STARTPTS");
    }
    if (params.reverse) {
        filters << QStringLiteral("areverse");
    }
    if (std::abs(params.gainDb) >= 0.001) {
        filters << QStringLiteral("volume=") + factor(params.gainDb) + QStringLiteral("dB");
    }
    if (params.fadeInMs > 0) {
        filters << QStringLiteral("afade=t=in:st=0:d=") + seconds(params.fadeInMs);
    }
    if (params.fadeOutMs > 0 && t > 0) {
        filters << QStringLiteral("afade=t=out:st=") + seconds(params.fadeOutStartMs(d)) +
                       QStringLiteral(":d=") + seconds(std::min(t, params.fadeOutMs));
    }
    if (params.normalize) {
        filters << QStringLiteral("loudnorm=I=-16:TP=-1.5:LRA=11");
    }
    if (!filters.isEmpty()) {
        args << QStringLiteral("-af") << filters.join(u',');
    }
    args << QStringLiteral("-vn") << QStringLiteral("-map_metadata") << QStringLiteral("-1")
         << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
         << QStringLiteral("192k") << outputPath;
    return args;
}

namespace {

bool faFraction(double value)
{
    return std::isfinite(value) && value >= 0.0 && value <= 1.0;
}

std::optional<QString> faTrimProblem(qint64 start, qint64 trimmed)
{
    if (start < 0 || trimmed <= 0) {
        return QStringLiteral("The kept part is empty. Move the trim handles apart and try again.");
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> FfmpegArgs::videoEditProblem(const VideoEditParams& params, qint64 sourceMs)
{
    if (!std::isfinite(params.speed) || params.speed <= 0.0) {
        return QStringLiteral("That speed can't be used. Pick a speed between 0.5× and 2×.");
    }
    if (!std::isfinite(params.scale) || params.scale <= 0.0 ||
        !std::isfinite(params.originalVolume) || params.originalVolume < 0.0) {
        return QStringLiteral("That size or volume can't be used. Reset it and try again.");
    }
    if (!faFraction(params.cropLeft) || !faFraction(params.cropTop) ||
        !faFraction(params.cropRight) || !faFraction(params.cropBottom) ||
        params.cropRight <= params.cropLeft || params.cropBottom <= params.cropTop) {
        return QStringLiteral("That crop can't be used. Reset the crop and try again.");
    }
    for (const VideoAudioTrack& track : params.musicTracks) {
        if (!std::isfinite(track.volume) || track.volume < 0.0) {
            return QStringLiteral("That music volume can't be used. Reset it and try again.");
        }
    }
    return faTrimProblem(params.trimStartMs, params.trimmedDurationMs(sourceMs));
}

std::optional<QString> FfmpegArgs::audioEditProblem(const AudioEditParams& params, qint64 sourceMs)
{
    if (!std::isfinite(params.gainDb) || params.fadeInMs < 0 || params.fadeOutMs < 0) {
        return QStringLiteral("That gain or fade can't be used. Reset it and try again.");
    }
    return faTrimProblem(params.trimStartMs, params.trimmedDurationMs(sourceMs));
}

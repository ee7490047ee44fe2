// The media edits on the interface thread: the waveform peaks of a ten-minute clip, and the
// longest stall of the interface thread while a 30-second clip builds. Each figure has a floor
// measured in the same run: ffmpeg decoding the same sound into a pipe that nothing reads
// further (the peaks), and the longest stall while the same build runs through a bare QProcess
// whose output is thrown away (the build).
//
// Prints one "RESULT <case>_ms=<value>" line per figure. Needs Debian's ffmpeg on the search
// path. Run: bench/run, or build-bench/bench/bench_media_edit.

#include "services/media/ffmpeg_args.h"
#include "services/media/ffmpeg_service.h"
#include "services/media/media_staging.h"
#include "state/artifact_panel/editable_video_artifact.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool bmeMake(const QString& out, const QStringList& input)
{
    QProcess ffmpeg;
    QStringList all{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                    QStringLiteral("error"), QStringLiteral("-y")};
    all << input << out;
    ffmpeg.start(QStringLiteral("ffmpeg"), all);
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitCode() == 0;
}

template <typename T> T bmeAwait(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> result;
    auto runner = [&]() -> QCoro::Task<void> {
        result = co_await std::move(task);
        loop.quit();
    };
    auto running = runner();
    if (!result) {
        loop.exec();
    }
    return *result;
}

void bmeAwaitVoid(QCoro::Task<void> task)
{
    QEventLoop loop;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<void> {
        co_await std::move(task);
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done) {
        loop.exec();
    }
}

// Runs `work` while a 1 ms timer ticks; the longest gap between two ticks, in milliseconds.
double bmeLongestStall(const std::function<void(std::function<void()>)>& work)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    work([&] { loop.quit(); });
    loop.exec();
    tick.stop();
    return double(longest) / 1e6;
}

double bmeMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    MediaStaging::setFolderForTesting(dir.filePath(QStringLiteral("staging")));
    QDir().mkpath(MediaStaging::folder());
    QFile::setPermissions(MediaStaging::folder(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Peaks of ten minutes of sound.
    const QString tone = dir.filePath(QStringLiteral("tone.m4a"));
    if (!bmeMake(tone, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("sine=frequency=220:duration=600"), QStringLiteral("-c:a"),
                        QStringLiteral("aac")})) {
        std::fprintf(stderr, "bench_media_edit: could not make the clip\n");
        return 1;
    }
    std::vector<double> peaks;
    std::vector<double> peakFloor;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QList<double> values = bmeAwait(FfmpegService::instance().decodePcmPeaks(tone));
        peaks.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (values.size() != FfmpegService::kPeakCount) {
            std::fprintf(stderr, "bench_media_edit: no peaks\n");
            return 1;
        }
        timer.restart();
        QProcess decode;
        decode.setStandardOutputFile(QProcess::nullDevice());
        decode.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-i"), tone,
                      QStringLiteral("-vn"), QStringLiteral("-ac"), QStringLiteral("1"),
                      QStringLiteral("-ar"), QStringLiteral("4000"), QStringLiteral("-f"),
                      QStringLiteral("s16le"), QStringLiteral("pipe:1")});
        decode.waitForFinished(600000);
        peakFloor.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("RESULT peaks_10min_ms=%.1f\n", bmeMedian(peaks));
    std::printf("RESULT peaks_10min_floor_ms=%.1f\n", bmeMedian(peakFloor));

    // The interface thread while a 30-second clip builds.
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    if (!bmeMake(clip, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("testsrc=size=1280x720:rate=30:duration=30"),
                        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("sine=frequency=440:duration=30"), QStringLiteral("-c:v"),
                        QStringLiteral("mpeg4"), QStringLiteral("-shortest")})) {
        std::fprintf(stderr, "bench_media_edit: could not make the video\n");
        return 1;
    }
    const VideoSourceInfo info = bmeAwait(FfmpegService::instance().probe(clip));
    const std::optional<VideoEncoder> encoder = bmeAwait(FfmpegService::instance().detectEncoder());
    if (!encoder) {
        std::fprintf(stderr, "bench_media_edit: no encoder\n");
        return 1;
    }
    auto video =
        std::make_shared<EditableVideoArtifact>(info, clip, std::nullopt, QStringLiteral("bench"));
    video->setSpeed(1.25);
    video->setCrop(0.1, 0.1, 0.9, 0.9);
    const double stall = bmeLongestStall([&](std::function<void()> done) {
        QObject::connect(video.get(), &Artifact::changed, [video, done] {
            if (video->phase() == VideoRenderPhase::done ||
                video->phase() == VideoRenderPhase::error) {
                done();
            }
        });
        auto task = video->exportVideo();
        Q_UNUSED(task);
    });
    if (video->phase() != VideoRenderPhase::done) {
        std::fprintf(stderr, "bench_media_edit: the build failed\n");
        return 1;
    }
    const QStringList arguments = FfmpegArgs::buildVideo(
        *encoder, info, clip, dir.filePath(QStringLiteral("floor.mp4")), video->params());
    QProcess bare;
    const double floor = bmeLongestStall([&](std::function<void()> done) {
        QObject::connect(&bare, &QProcess::finished, [done] { done(); });
        QObject::connect(&bare, &QProcess::readyReadStandardOutput,
                         [&bare] { bare.readAllStandardOutput(); });
        bare.setStandardErrorFile(QProcess::nullDevice());
        bare.start(QStringLiteral("ffmpeg"), arguments);
    });
    std::printf("RESULT build_30s_longest_stall_ms=%.2f\n", stall);
    std::printf("RESULT build_30s_longest_stall_floor_ms=%.2f\n", floor);
    video->dispose();
    return 0;
}

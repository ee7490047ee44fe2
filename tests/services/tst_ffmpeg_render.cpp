#include "support/await_task.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/media/ffmpeg_args.h"
#include "services/media/ffmpeg_service.h"
#include "services/media/video_tool_errors.h"
#include "services/media/video_tools_manager.h"
#include "services/stores/preferences_store.h"
#include "settle_task.h"
#include "tool_failure.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace {

constexpr QFile::Permissions kFrExecutable = QFile::ReadOwner | QFile::WriteOwner |
                                             QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                                             QFile::ExeUser;

void frWrite(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
    file.close();
    QVERIFY(QFile::setPermissions(path, permissions));
}

// A stand-in ffmpeg: notes each call in calls.log, answers "-version" with 0, "-encoders" with
// encoders.txt, and any other run by noting its scheduling priority in niceness, writing stdout.txt
// to its output and stderr.txt to its error stream, then exiting with the code in exit-code (0 when
// absent).
QByteArray frFakeTool()
{
    return QByteArrayLiteral(
        "#!/bin/sh\n"
        "here=$(dirname \"$0\")\n"
        "echo \"$(basename \"$0\") $*\" >> \"$here/calls.log\"\n"
        "if [ \"$1\" = \"-version\" ]; then exit 0; fi\n"
        "if [ \"$2\" = \"-encoders\" ]; then cat \"$here/encoders.txt\"; "
        "exit 0; fi\n"
        "nice > \"$here/niceness\"\n"
        "[ -f \"$here/stderr.txt\" ] && cat \"$here/stderr.txt\" >&2\n"
        "[ -f \"$here/stdout.txt\" ] && cat \"$here/stdout.txt\"\n"
        "if [ -f \"$here/exit-code\" ]; then exit $(cat \"$here/exit-code\"); fi\n"
        "exit 0\n");
}

} // namespace

// Builds through ffmpeg: encoder detection, progress, cancelling and failures against a
// stand-in tool, and Debian's ffmpeg on a clip made with its lavfi sources.
class TestFfmpegRender final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QString m_fake;

    FfmpegService& service() { return FfmpegService::instance(); }

    void installFake()
    {
        m_fake = m_root + QStringLiteral("/fake-1");
        QDir().mkpath(m_fake);
        frWrite(m_fake + u'/' + VideoToolsManager::ffmpegFileName(), frFakeTool(), kFrExecutable);
        frWrite(m_fake + u'/' + VideoToolsManager::ffprobeFileName(), frFakeTool(), kFrExecutable);
    }

    void fakeFile(const QString& name, const QByteArray& bytes)
    {
        frWrite(m_fake + u'/' + name, bytes, QFile::ReadOwner | QFile::WriteOwner);
    }

    QStringList fakeCalls()
    {
        QFile file(m_fake + QStringLiteral("/calls.log"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QString makeClip(const QString& name, const QStringList& arguments)
    {
        const QString out = m_dir->filePath(name);
        QProcess ffmpeg;
        QStringList all{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                        QStringLiteral("error"), QStringLiteral("-y")};
        all << arguments << out;
        ffmpeg.start(QStringLiteral("ffmpeg"), all);
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
            qWarning() << ffmpeg.readAllStandardError();
            return {};
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                 "Debian's ffmpeg package is needed on the search path");
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_root = m_dir->filePath(QStringLiteral("video-tools"));
        VideoToolsManager::instance().setToolsRootForTesting(m_root);
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        service().resetCache();
    }

    void cleanup()
    {
        service().resetCache();
        VideoToolsManager::instance().setToolsRootForTesting({});
        m_dir.reset();
    }

    // The cached pair stays whole however often it is asked for (it was once moved out by the
    // second caller, leaving the third with empty paths).
    void cachedToolsSurviveRepeatedLookups()
    {
        installFake();
        const auto first = TestAwait::awaitTask(service().locate());
        const auto second = TestAwait::awaitTask(service().locate());
        const auto third = TestAwait::awaitTask(service().locate());
        QVERIFY(first && second && third);
        QCOMPARE(third->ffmpeg, first->ffmpeg);
        QVERIFY(!third->ffmpeg.isEmpty());
        fakeFile(QStringLiteral("encoders.txt"), " V....D libx264   H.264\n");
        QCOMPARE(TestAwait::awaitTask(service().detectEncoder()),
                 std::optional(VideoEncoder::x264));
        QCOMPARE(TestAwait::awaitTask(service().detectEncoder()),
                 std::optional(VideoEncoder::x264));
        QCOMPARE(TestAwait::awaitTask(service().detectEncoder()),
                 std::optional(VideoEncoder::x264));
    }

    void encoderDetection_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("openh264 without h264_mf")
            << QByteArray(" V....D libopenh264          OpenH264 H.264\n V....D mpeg4  MPEG-4\n")
            << "VideoEncoder.openH264";
        // libx264 comes before mpeg4 here: its MP4s play in browsers and on the platforms.
        QTest::newRow("mpeg4 and libx264")
            << QByteArray(" V....D mpeg4                MPEG-4 part 2\n"
                          " V....D libx264              libx264 H.264\n")
            << "VideoEncoder.x264";
        QTest::newRow("only inside a description")
            << QByteArray(" V....D foo                  like libx264 but not\n") << "none";
    }

    void encoderDetection()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, expected);
        const std::optional<VideoEncoder> picked =
            FfmpegService::pickEncoder(QString::fromUtf8(list));
        QCOMPARE(picked ? FfmpegArgs::encoderText(*picked) : QStringLiteral("none"), expected);
    }

    void detectionIsCachedOnceFound()
    {
        installFake();
        fakeFile(QStringLiteral("encoders.txt"), " V....D libx264   H.264\n");
        MessageCapture capture;
        QCOMPARE(TestAwait::awaitTask(service().detectEncoder()),
                 std::optional(VideoEncoder::x264));
        QCOMPARE(TestAwait::awaitTask(service().detectEncoder()),
                 std::optional(VideoEncoder::x264));
        QCOMPARE(fakeCalls().filter(QStringLiteral("-encoders")).size(), 1);
        QVERIFY(capture.lines.contains(QStringLiteral("[ffmpeg] encoding with libx264")));
    }

    void progressLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint64>("totalMs");
        QTest::addColumn<double>("expected");
        QTest::newRow("half") << "out_time_us=5000000" << qint64(10000) << 0.5;
        QTest::newRow("beyond the total") << "out_time_us=25000000" << qint64(10000) << 1.0;
        QTest::newRow("N/A") << "out_time_us=N/A" << qint64(10000) << -1.0;
        QTest::newRow("negative") << "out_time_us=-5" << qint64(10000) << -1.0;
        QTest::newRow("no total") << "out_time_us=5000000" << qint64(0) << -1.0;
        QTest::newRow("another key") << "out_time_ms=5000000" << qint64(10000) << -1.0;
    }

    void progressLines()
    {
        QFETCH(QString, line);
        QFETCH(qint64, totalMs);
        QFETCH(double, expected);
        QCOMPARE(FfmpegService::progressOf(line, totalMs).value_or(-1.0), expected);
    }

    // Progress is read from the tool's output, which is decoded leniently: bytes that are not
    // UTF-8 neither end the build nor hide the lines around them.
    void renderReportsProgressThroughBadBytes()
    {
        installFake();
        fakeFile(QStringLiteral("stdout.txt"),
                 "frame=1\nout_time_us=N/A\n\xff\xfe\xfd broken\nout_time_us=5000000\n"
                 "progress=end\n");
        fakeFile(QStringLiteral("stderr.txt"), "\xc3\x28 not utf-8\n");
        QList<double> seen;
        auto handle = std::make_shared<FfmpegRenderHandle>();
        TestAwait::awaitTask(service().render({QStringLiteral("-i"), QStringLiteral("x")}, 10000,
                                              handle, [&seen](double p) { seen << p; }));
        QCOMPARE(seen, (QList<double>{0.5, 1.0}));
        QVERIFY(!handle->isRunning());
#ifdef Q_OS_UNIX
        // The encode runs below the interface's priority.
        QFile niceness(m_fake + QStringLiteral("/niceness"));
        QVERIFY(niceness.open(QIODevice::ReadOnly));
        QCOMPARE(niceness.readAll().trimmed().toInt(),
                 std::min(::getpriority(PRIO_PROCESS, 0) + 10, 19));
#endif
    }

    void cancelBeforeStartRunsNothing()
    {
        installFake();
        auto handle = std::make_shared<FfmpegRenderHandle>();
        handle->cancel();
        bool cancelled = false;
        try {
            TestAwait::awaitTask(
                service().render({QStringLiteral("-i"), QStringLiteral("x")}, 1000, handle, {}));
        } catch (const FfmpegCancelledException&) {
            cancelled = true;
        }
        QVERIFY(cancelled);
        QVERIFY(fakeCalls().filter(QStringLiteral("-i x")).isEmpty());
    }

    void failedRunLogsItsTail()
    {
        installFake();
        QByteArray lines;
        for (int i = 1; i <= 25; ++i) {
            lines += "line " + QByteArray::number(i) + '\n';
        }
        fakeFile(QStringLiteral("stderr.txt"), lines);
        fakeFile(QStringLiteral("exit-code"), "3");
        MessageCapture capture;
        const QString failure =
            toolFailure(service().render({QStringLiteral("-i"), QStringLiteral("x")}, 1000,
                                         std::make_shared<FfmpegRenderHandle>(), {}));
        QCOMPARE(failure, QStringLiteral("Couldn't finish building the video. Please try again."));
        const QString logged = capture.lines.filter(QStringLiteral("render failed (3)")).value(0);
        QVERIFY(logged.contains(QStringLiteral("line 6\n")));
        QVERIFY(logged.endsWith(QStringLiteral("line 25")));
        QVERIFY(!logged.contains(QStringLiteral("line 5\n")));
    }

    void audioProbeFallsBackToTheStream()
    {
        const auto json = nlohmann::ordered_json::parse(
            R"({"streams":[{"codec_type":"video"},{"codec_type":"audio","duration":"1.5"}],
                "format":{"duration":"N/A"}})");
        QCOMPARE(FfmpegService::readAudioProbe(json).durationMs, qint64(1500));
        const auto silent =
            nlohmann::ordered_json::parse(R"({"streams":[{"codec_type":"video"}]})");
        bool refused = false;
        try {
            (void)FfmpegService::readAudioProbe(silent);
        } catch (const FfmpegException& error) {
            refused = error.message() == QStringLiteral("That file doesn't contain any audio.");
        }
        QVERIFY(refused);
    }

    void peakBuckets_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("filled");
        QTest::newRow("1.5 s: buckets of 10") << 6000 << 600;
        QTest::newRow("0.1 s: buckets of 1") << 400 << 400;
    }

    void peakBuckets()
    {
        QFETCH(int, samples);
        QFETCH(int, filled);
        QByteArray pcm;
        for (int i = 0; i < samples; ++i) {
            const qint16 value = i % 2 ? qint16(-32768) : qint16(100);
            pcm.append(char(quint16(value) & 0xff));
            pcm.append(char(quint16(value) >> 8));
        }
        const QList<double> peaks = FfmpegService::peaksOf(pcm);
        QCOMPARE(peaks.size(), FfmpegService::kPeakCount);
        QCOMPARE(peaks[filled - 1], 1.0);
        if (filled < FfmpegService::kPeakCount) {
            QCOMPARE(peaks[filled], 0.0);
            QCOMPARE(peaks.last(), 0.0);
        }
        QVERIFY(FfmpegService::peaksOf(QByteArray()).isEmpty());
    }

    // Debian's ffmpeg on a generated clip: a crop and a scale give an even size, progress ends at
    // 1.0, and the interface thread keeps running while the tool works.
    void realBuildOfAGeneratedClip()
    {
        const QString clip =
            makeClip(QStringLiteral("clip.mp4"),
                     {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=size=642x362:rate=25:duration=2"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=2"), QStringLiteral("-c:v"),
                      QStringLiteral("mpeg4"), QStringLiteral("-shortest")});
        QVERIFY(!clip.isEmpty());
        const VideoSourceInfo info = TestAwait::awaitTask(service().probe(clip));
        QCOMPARE(info.width, 642);
        const std::optional<VideoEncoder> encoder = TestAwait::awaitTask(service().detectEncoder());
        QVERIFY(encoder);

        VideoEditParams params;
        params.cropLeft = 0.1;
        params.cropRight = 0.77;
        params.cropTop = 0.05;
        params.scale = 0.7;
        params.speed = 1.5;
        const QString out = m_dir->filePath(QStringLiteral("out.mp4"));
        const QStringList arguments = FfmpegArgs::buildVideo(*encoder, info, clip, out, params);
        QList<double> seen;
        auto handle = std::make_shared<FfmpegRenderHandle>();
        auto build = settle(service().render(arguments, params.outputDurationMs(info.durationMs),
                                             handle, [&seen](double p) { seen << p; }));
        bool tickedDuringBuild = false;
        QTimer::singleShot(0, this, [&] { tickedDuringBuild = !build->done; });
        QTRY_VERIFY_WITH_TIMEOUT(build->done, 60000);
        QVERIFY(!build->error);
        QVERIFY(tickedDuringBuild);
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), 1.0);

        const VideoSourceInfo built = TestAwait::awaitTask(service().probe(out));
        QCOMPARE(built.width % 2, 0);
        QCOMPARE(built.height % 2, 0);
        QCOMPARE(built.width, FfmpegArgs::evenDim(FfmpegArgs::evenDim(0.67 * 642) * 0.7));
        QVERIFY(built.hasAudio);
    }

    void realBuildCancelled()
    {
        const QString clip = makeClip(
            QStringLiteral("long.mp4"),
            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("testsrc=size=1280x720:rate=30:duration=30"), QStringLiteral("-c:v"),
             QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("31")});
        QVERIFY(!clip.isEmpty());
        const VideoSourceInfo info = TestAwait::awaitTask(service().probe(clip));
        VideoEditParams params;
        params.quarterTurns = 1;
        const QString out = m_dir->filePath(QStringLiteral("cancelled.mp4"));
        auto handle = std::make_shared<FfmpegRenderHandle>();
        auto build = settle(
            service().render(FfmpegArgs::buildVideo(VideoEncoder::mpeg4, info, clip, out, params),
                             30000, handle, {}));
        QTRY_VERIFY(handle->isRunning());
        handle->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(build->done, 30000);
        bool cancelled = false;
        try {
            std::rethrow_exception(build->error);
        } catch (const FfmpegCancelledException&) {
            cancelled = true;
        } catch (...) {
        }
        QVERIFY(cancelled);
    }
};

KELD_TEST(TestFfmpegRender);
#include "tst_ffmpeg_render.moc"

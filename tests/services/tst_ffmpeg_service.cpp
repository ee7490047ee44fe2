#include "support/await_task.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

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

#include <memory>

Q_DECLARE_METATYPE(VideoSourceInfo)

namespace {

void ffsWrite(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
    file.close();
    QVERIFY(QFile::setPermissions(path, permissions));
}

constexpr QFile::Permissions kFfsExecutable = QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                                              QFile::ExeUser;

// A stand-in tool: notes each call in calls.log beside it, answers "-version" with 0 and
// otherwise prints probe.json beside it and exits with the code in exit-code (0 when absent).
QByteArray ffsFakeTool()
{
    return QByteArrayLiteral(
        "#!/bin/sh\n"
        "here=$(dirname \"$0\")\n"
        "echo \"$(basename \"$0\") $*\" >> \"$here/calls.log\"\n"
        "if [ \"$1\" = \"-version\" ]; then exit 0; fi\n"
        "cat \"$here/probe.json\"\n"
        "if [ -f \"$here/exit-code\" ]; then exit $(cat \"$here/exit-code\"); fi\n"
        "exit 0\n");
}

QStringList ffsCalls(const QString& folder)
{
    QFile file(folder + QStringLiteral("/calls.log"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// Finding the encoder tools (a tools root of the test's own with stand-in tools, and Debian's
// ffmpeg on the search path) and reading videos with ffprobe.
class TestFfmpegService final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QByteArray m_path;

    FfmpegService& service() { return FfmpegService::instance(); }

    // A build of stand-in tools in the tools root; its folder.
    QString installFakeBuild(bool readableProbe = true)
    {
        const QString folder = m_root + QStringLiteral("/fake-1");
        QDir().mkpath(folder);
        ffsWrite(folder + u'/' + VideoToolsManager::ffmpegFileName(), ffsFakeTool(),
                 kFfsExecutable);
        ffsWrite(folder + u'/' + VideoToolsManager::ffprobeFileName(), ffsFakeTool(),
                 readableProbe ? kFfsExecutable : QFile::Permissions{QFile::WriteOwner});
        return folder;
    }

    // Runs Debian's ffmpeg to make a small file in the test folder.
    QString makeMedia(const QString& name, const QStringList& arguments)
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
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty(),
                 "Debian's ffmpeg package is needed on the search path");
        m_path = qgetenv("PATH");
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
        qputenv("PATH", m_path);
        service().resetCache();
        VideoToolsManager::instance().setToolsRootForTesting({});
        m_dir.reset();
    }

    void locatePrefersTheToolsFolder()
    {
        const QString folder = installFakeBuild();
        MessageCapture capture;
        const auto found = TestAwait::awaitTask(service().locate());
        QVERIFY(found);
        QCOMPARE(found->ffmpeg, folder + u'/' + VideoToolsManager::ffmpegFileName());
        QCOMPARE(found->ffprobe, folder + u'/' + VideoToolsManager::ffprobeFileName());
        QVERIFY(capture.lines.contains(QStringLiteral("[ffmpeg] using ") + folder));
    }

    void locateFindsTheSystemTools()
    {
        const auto found = TestAwait::awaitTask(service().locate());
        QVERIFY(found);
        QCOMPARE(found->ffmpeg, QStringLiteral("ffmpeg"));
        QCOMPARE(found->ffprobe, QStringLiteral("ffprobe"));
    }

    // A tool that cannot be read or started (no permissions) is passed over for the next folder.
    void unrunnableToolIsPassedOver()
    {
        installFakeBuild(false);
        const auto found = TestAwait::awaitTask(service().locate());
        QVERIFY(found);
        QCOMPARE(found->ffmpeg, QStringLiteral("ffmpeg"));
        QCOMPARE(found->ffprobe, QStringLiteral("ffprobe"));
    }

    void concurrentCallersShareOneSearch()
    {
        const QString folder = installFakeBuild();
        auto first = settle(service().locate());
        auto second = settle(service().locate());
        QTRY_VERIFY(first->done && second->done);
        QVERIFY(first->value && *first->value && second->value && *second->value);
        QCOMPARE((*first->value)->ffprobe, (*second->value)->ffprobe);
        const QStringList once{QStringLiteral("ffmpeg -version"),
                               QStringLiteral("ffprobe -version")};
        QCOMPARE(ffsCalls(folder), once);

        const auto cached = TestAwait::awaitTask(service().locate());
        QVERIFY(cached);
        QCOMPARE(cached->ffprobe, (*first->value)->ffprobe);
        QCOMPARE(ffsCalls(folder), once);

        service().resetCache();
        TestAwait::awaitTask(service().locate());
        QCOMPARE(ffsCalls(folder), once + once);
    }

    // Nothing found stays nothing until the cache is reset; then a build installed since is
    // found.
    void missingToolsAreRememberedUntilReset()
    {
        qputenv("PATH", QFile::encodeName(m_dir->path()));
        QVERIFY(!TestAwait::awaitTask(service().locate()));
        const QString folder = installFakeBuild();
        QVERIFY(!TestAwait::awaitTask(service().locate()));
        const QString raised =
            toolFailure(service().probe(m_dir->filePath(QStringLiteral("a.mp4"))));
        QCOMPARE(raised, QStringLiteral("ffmpeg is not available on this machine."));
        service().resetCache();
        const auto found = TestAwait::awaitTask(service().locate());
        QVERIFY(found);
        QCOMPARE(found->ffmpeg, folder + u'/' + VideoToolsManager::ffmpegFileName());
    }

    void candidateFolders_data()
    {
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("no preference") << QString() << QStringList{QString()};
        QTest::newRow("blank preference adds nothing") << "   " << QStringList{QString()};
        QTest::newRow("custom folder last, trimmed")
            << " /opt/ff " << QStringList{QString(), QStringLiteral("/opt/ff")};
    }
    void candidateFolders()
    {
        QFETCH(QString, custom);
        QFETCH(QStringList, folders);
        if (!custom.isNull()) {
            PreferencesStore::instance().setString(QStringLiteral("ffmpeg_custom_dir"), custom);
        }
        QCOMPARE(FfmpegService::candidateFolders(), folders);
        const QString installed = installFakeBuild();
        QCOMPARE(FfmpegService::candidateFolders(), QStringList{installed} + folders);
    }

    // ffprobe is given an argument list with the file's absolute path, so a name beginning
    // with "-" stays a file name.
    void probeRunsAnArgumentList()
    {
        const QString folder = installFakeBuild();
        ffsWrite(folder + QStringLiteral("/probe.json"),
                 R"({"streams":[{"codec_type":"video","width":8,"height":6,"duration":"1"}],)"
                 R"("format":{"format_name":"mov,mp4,m4a,3gp,3g2,mj2"}})",
                 kFfsExecutable);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
        TestAwait::awaitTask(service().probe(QStringLiteral("-i x;y.mp4")));
        QDir::setCurrent(previous);
        const QStringList calls = ffsCalls(folder);
        QCOMPARE(calls.last(),
                 QStringLiteral("ffprobe -v quiet -print_format json -show_streams -show_format ") +
                     FfmpegArgs::inputGuard().join(u' ') + u' ' +
                     QDir(m_dir->path()).absoluteFilePath(QStringLiteral("-i x;y.mp4")));
    }

    void probe_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<VideoSourceInfo>("expected");
        QTest::addColumn<QString>("error");
        const QByteArray video = R"("codec_type":"video","width":1920,"height":1080)";
        const QByteArray mov = R"("format_name":"mov,mp4,m4a,3gp,3g2,mj2")";
        QTest::newRow("rotate tag 90 turns the frame")
            << QByteArray(R"({"streams":[{)" + video +
                          R"(,"tags":{"rotate":"90"}}],)"
                          R"("format":{)" +
                          mov + R"(,"duration":"2"}})")
            << 0 << VideoSourceInfo{1080, 1920, 2000, false} << QString();
        QTest::newRow("side data -90 turns the frame")
            << QByteArray(R"({"streams":[{)" + video +
                          R"(,"side_data_list":[{"x":1},)"
                          R"({"rotation":-90}]}],"format":{)" +
                          mov + R"(,"duration":2}})")
            << 0 << VideoSourceInfo{1080, 1920, 2000, false} << QString();
        QTest::newRow("side data 180 keeps the frame")
            << QByteArray(R"({"streams":[{)" + video +
                          R"(,"side_data_list":[{"rotation":180}]}],)"
                          R"("format":{)" +
                          mov + R"(,"duration":2}})")
            << 0 << VideoSourceInfo{1920, 1080, 2000, false} << QString();
        QTest::newRow("format duration as text is rounded")
            << QByteArray(R"({"streams":[{)" + video +
                          R"(},{"codec_type":"audio"}],)"
                          R"("format":{)" +
                          mov + R"(,"duration":"12.3456"}})")
            << 0 << VideoSourceInfo{1920, 1080, 12346, true} << QString();
        QTest::newRow("duration known only on the stream")
            << QByteArray(R"({"streams":[{)" + video + R"(,"duration":3.5}],"format":{)" + mov +
                          R"(}})")
            << 0 << VideoSourceInfo{1920, 1080, 3500, false} << QString();
        QTest::newRow("no video stream")
            << QByteArray(R"({"streams":[{"codec_type":"audio"}],"format":{)" + mov +
                          R"(,"duration":"2"}})")
            << 0 << VideoSourceInfo{} << "That file doesn't contain any video.";
        QTest::newRow("no duration")
            << QByteArray(R"({"streams":[{)" + video + R"(}],"format":{)" + mov + "}}") << 0
            << VideoSourceInfo{} << "Couldn't read how long that video is, so it can't be edited.";
        QTest::newRow("duration that is no number")
            << QByteArray(R"({"streams":[{)" + video + R"(}],"format":{)" + mov +
                          R"(,"duration":"N/A"}})")
            << 0 << VideoSourceInfo{} << "Couldn't read that video file.";
        // A tool that ignored the input guard: its answer is refused all the same.
        QTest::newRow("playlist container outside the guard")
            << QByteArray(R"({"streams":[{)" + video +
                          R"(}],"format":{"format_name":"hls","duration":"2"}})")
            << 0 << VideoSourceInfo{} << "Couldn't read that video file.";
        QTest::newRow("no container name")
            << QByteArray(R"({"streams":[{)" + video + R"(}],"format":{"duration":"2"}})") << 0
            << VideoSourceInfo{} << "Couldn't read that video file.";
        QTest::newRow("output that is no JSON object")
            << QByteArray("[1, 2]") << 0 << VideoSourceInfo{} << "Couldn't read that video file.";
        QTest::newRow("non-zero exit")
            << QByteArray(R"({"streams":[{)" + video + R"(}],"format":{)" + mov +
                          R"(,"duration":"2"}})")
            << 1 << VideoSourceInfo{} << "Couldn't read that video file.";
    }
    void probe()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, exitCode);
        QFETCH(VideoSourceInfo, expected);
        QFETCH(QString, error);
        const QString folder = installFakeBuild();
        ffsWrite(folder + QStringLiteral("/probe.json"), output, kFfsExecutable);
        ffsWrite(folder + QStringLiteral("/exit-code"), QByteArray::number(exitCode),
                 kFfsExecutable);
        QString raised;
        std::optional<VideoSourceInfo> info;
        try {
            info = TestAwait::awaitTask(service().probe(m_dir->filePath(QStringLiteral("v.mp4"))));
        } catch (const FfmpegException& failure) {
            raised = failure.message();
        }
        QCOMPARE(raised, error);
        if (error.isEmpty()) {
            QVERIFY(info);
            QCOMPARE(info->width, expected.width);
            QCOMPARE(info->height, expected.height);
            QCOMPARE(info->durationMs, expected.durationMs);
            QCOMPARE(info->hasAudio, expected.hasAudio);
        }
    }

    // Files made by Debian's ffmpeg, read by its ffprobe.
    void probeRealFiles()
    {
        const QString audio =
            makeMedia(QStringLiteral("tone.wav"),
                      {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("sine=frequency=440:duration=0.3")});
        QVERIFY(!audio.isEmpty());
        const QString raised = toolFailure(service().probe(audio));
        QCOMPARE(raised, QStringLiteral("That file doesn't contain any video."));

        const QString video =
            makeMedia(QStringLiteral("clip.mp4"),
                      {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("color=c=black:s=64x32:d=0.5"), QStringLiteral("-c:v"),
                       QStringLiteral("mpeg4")});
        QVERIFY(!video.isEmpty());
        const VideoSourceInfo info = TestAwait::awaitTask(service().probe(video));
        QCOMPARE(info.width, 64);
        QCOMPARE(info.height, 32);
        QVERIFY2(info.durationMs >= 400 && info.durationMs <= 700,
                 qPrintable(QString::number(info.durationMs)));
        QVERIFY(!info.hasAudio);
    }
};

KELD_TEST(TestFfmpegService);
#include "tst_ffmpeg_service.moc"

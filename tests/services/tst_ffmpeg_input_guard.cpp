#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/media/ffmpeg_args.h"
#include "services/media/ffmpeg_service.h"
#include "services/media/media_staging.h"
#include "services/media/video_tool_errors.h"
#include "services/media/video_tools_manager.h"
#include "services/stores/preferences_store.h"
#include "generated_media.h"
#include "tool_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray igRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A playlist of each kind that Debian's ffmpeg reads from content alone, naming the local clip.
QByteArray igPlaylist(const QString& kind, const QString& clip)
{
    const QByteArray path = QFileInfo(clip).absoluteFilePath().toUtf8();
    if (kind == QLatin1String("hls")) {
        return "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n" + path + "\n#EXT-X-ENDLIST\n";
    }
    if (kind == QLatin1String("dash")) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
               "mediaPresentationDuration=\"PT2S\" minBufferTime=\"PT1S\" "
               "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\"><Period>"
               "<AdaptationSet mimeType=\"video/mp4\"><Representation id=\"1\" "
               "bandwidth=\"100000\" width=\"320\" height=\"240\"><BaseURL>file://" +
               path + "</BaseURL></Representation></AdaptationSet></Period></MPD>\n";
    }
    return "ffconcat version 1.0\nfile '" + path + "'\n";
}

} // namespace

// What the encoder tools read of a file the service sent: only local files through the
// demuxers of the containers the editors take. A playlist staged under a media name (the tools
// pick the demuxer from the content) is refused by the probes and by a build, instead of
// pulling the local files it names into the probe and the edited export.
class TestFfmpegInputGuard final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_clip;

    FfmpegService& service() { return FfmpegService::instance(); }

    QString makeMedia(const QString& name, const QStringList& arguments)
    {
        return makeGeneratedMedia(m_dir->filePath(name), arguments);
    }

    // Staged as the panel stages a source: a fresh name with a media extension.
    QString stage(const QByteArray& bytes, const QString& extension)
    {
        QString error;
        const std::optional<QString> staged =
            MediaStaging::writeNew(QStringLiteral("quobel_edit_"), extension, bytes, error);
        return staged.value_or(QString());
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
        VideoToolsManager::instance().setToolsRootForTesting(m_dir->filePath("video-tools"));
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        MediaStaging::setFolderForTesting(m_dir->filePath(QStringLiteral("staging")));
        service().resetCache();
        // The local clip that a playlist would pull in: picture and sound, two seconds.
        m_clip = makeMedia(QStringLiteral("private-clip.mp4"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("testsrc=size=320x240:rate=10:duration=2"),
                            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:duration=2"), QStringLiteral("-c:v"),
                            QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                            QStringLiteral("-shortest")});
        QVERIFY(!m_clip.isEmpty());
    }

    void cleanup()
    {
        service().resetCache();
        MediaStaging::setFolderForTesting({});
        VideoToolsManager::instance().setToolsRootForTesting({});
        m_dir.reset();
    }

    void playlistsAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("extension");
        QTest::newRow("HLS playlist staged as MP4") << "hls"
                                                    << ".mp4";
        QTest::newRow("DASH manifest staged as MP4") << "dash"
                                                     << ".mp4";
        QTest::newRow("concat list staged as MP4") << "concat"
                                                   << ".mp4";
        QTest::newRow("HLS playlist staged without extension") << "hls"
                                                               << "";
    }

    // The probes, the sound outline and both builds refuse the playlist; a build that ran
    // anyway would have written the private clip's frames into the export.
    void playlistsAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, extension);
        const QString staged = stage(igPlaylist(kind, m_clip), extension);
        QVERIFY(!staged.isEmpty());

        QCOMPARE(toolFailure(service().probe(staged)),
                 QStringLiteral("Couldn't read that video file."));
        QCOMPARE(toolFailure(service().probeAudio(staged)),
                 QStringLiteral("Couldn't read that audio file."));
        QVERIFY(TestAwait::awaitTask(service().decodePcmPeaks(staged)).isEmpty());

        // The builds are given what the real clip probes as, so only the guard stops them.
        const VideoSourceInfo info = TestAwait::awaitTask(service().probe(m_clip));
        const QString video = m_dir->filePath(QStringLiteral("edited.mp4"));
        QCOMPARE(toolFailure(service().render(
                     FfmpegArgs::buildVideo(VideoEncoder::mpeg4, info, staged, video, {}),
                     info.durationMs, std::make_shared<FfmpegRenderHandle>(), {})),
                 QStringLiteral("Couldn't finish building the video. Please try again."));
        const QString audio = m_dir->filePath(QStringLiteral("edited.m4a"));
        QCOMPARE(toolFailure(service().render(
                     FfmpegArgs::buildAudio(AudioSourceInfo{info.durationMs}, staged, audio, {}), 0,
                     std::make_shared<FfmpegRenderHandle>(), {})),
                 QStringLiteral("Couldn't finish building the video. Please try again."));
        QVERIFY(igRead(video).isEmpty());
        QVERIFY(igRead(audio).isEmpty());
    }

    void containersTheEditorsTake_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("MP4") << "clip.mp4" << QStringList{};
        QTest::newRow("WebM") << "clip.webm"
                              << QStringList{QStringLiteral("-c:v"), QStringLiteral("libvpx"),
                                             QStringLiteral("-c:a"), QStringLiteral("libopus")};
    }

    // A real file still probes, builds and gives its sound outline, with the guard in place.
    void containersTheEditorsTake()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, arguments);
        QStringList all{QStringLiteral("-i"), m_clip};
        all << arguments;
        const QString source = stage(igRead(makeMedia(name, all)), QStringLiteral(".mp4"));
        QVERIFY(!source.isEmpty());
        const VideoSourceInfo info = TestAwait::awaitTask(service().probe(source));
        QCOMPARE(info.width, 320);
        QVERIFY(info.hasAudio);
        QVERIFY(TestAwait::awaitTask(service().probeAudio(source)).durationMs > 1500);
        QCOMPARE(TestAwait::awaitTask(service().decodePcmPeaks(source)).size(),
                 FfmpegService::kPeakCount);

        VideoEditParams params;
        params.trimStartMs = 500;
        const QString out = m_dir->filePath(QStringLiteral("edited.mp4"));
        QCOMPARE(toolFailure(service().render(
                     FfmpegArgs::buildVideo(VideoEncoder::mpeg4, info, source, out, params),
                     params.outputDurationMs(info.durationMs),
                     std::make_shared<FfmpegRenderHandle>(), {})),
                 QString());
        const VideoSourceInfo built = TestAwait::awaitTask(service().probe(out));
        QCOMPARE(built.width, 320);
        QVERIFY(built.durationMs < info.durationMs);
    }

    // Every input of a build carries the guard right before its "-i"; the names the tool
    // reports are matched as the tool matches them.
    void everyInputIsGuarded()
    {
        VideoEditParams params;
        params.musicTracks = {VideoAudioTrack{QStringLiteral("m"), QStringLiteral("/s/m.mp3"),
                                              QStringLiteral("m.mp3"), 1.0}};
        const QStringList guard{QStringLiteral("-protocol_whitelist"), QStringLiteral("file"),
                                QStringLiteral("-format_whitelist"),
                                QStringLiteral("mov,matroska,mp3,wav,aac,ogg,flac")};
        QCOMPARE(FfmpegArgs::inputGuard(), guard);
        const QStringList video = FfmpegArgs::buildVideo(
            VideoEncoder::mpeg4, VideoSourceInfo{64, 32, 1000, true}, "IN", "OUT", params);
        const QStringList audio =
            FfmpegArgs::buildAudio(AudioSourceInfo{1000}, "IN", "OUT", AudioEditParams());
        for (const QStringList& arguments : {video, audio}) {
            qsizetype inputs = 0;
            for (qsizetype i = 0; i < arguments.size(); ++i) {
                if (arguments[i] == QLatin1String("-i")) {
                    ++inputs;
                    QCOMPARE(arguments.mid(i - guard.size(), guard.size()), guard);
                }
            }
            QCOMPARE(inputs, arguments == video ? 2 : 1);
        }
        QVERIFY(FfmpegArgs::isHandledContainer("mov,mp4,m4a,3gp,3g2,mj2"));
        QVERIFY(FfmpegArgs::isHandledContainer("matroska,webm"));
        QVERIFY(FfmpegArgs::isHandledContainer("ogg"));
        QVERIFY(!FfmpegArgs::isHandledContainer("hls"));
        QVERIFY(!FfmpegArgs::isHandledContainer("dash"));
        QVERIFY(!FfmpegArgs::isHandledContainer("webm_dash_manifest"));
        QVERIFY(!FfmpegArgs::isHandledContainer(""));
    }
};

KELD_TEST(TestFfmpegInputGuard);
#include "tst_ffmpeg_input_guard.moc"

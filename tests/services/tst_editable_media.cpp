#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/artifacts/video_composition.h"
#include "services/media/media_staging.h"
#include "services/media/video_tool_errors.h"
#include "services/media/video_tools_manager.h"
#include "services/stores/preferences_store.h"
#include "settle_task.h"
#include "state/artifact_panel/editable_audio_artifact.h"
#include "state/artifact_panel/editable_video_artifact.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString kEmAudioChanged =
    QStringLiteral("The audio changed while it was being built. Please build it again.");

QString emPhase(int phase)
{
    static const QStringList names{QStringLiteral("idle"), QStringLiteral("rendering"),
                                   QStringLiteral("done"), QStringLiteral("error")};
    return names.value(phase);
}

// One medium's artifact as the build checks see it.
struct EmBuildSubject {
    std::unique_ptr<EditableArtifact> artifact;
    std::function<QCoro::Task<void>()> build;
    std::function<void()> edit;
    std::function<QString()> phase;
    std::function<std::optional<QString>()> shown;
    // The staged output's name pattern.
    QString output;
};

QString emFailure(const std::exception_ptr& error)
{
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const VideoToolError& e) {
        return e.message();
    } catch (const FfmpegCancelledException&) {
        return QStringLiteral("cancelled");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

// The editable video and audio over staged copies: edits, builds with Debian's ffmpeg, edits
// during a build, cancelling, the staged music and the audio's preview and save.
class TestEditableMedia final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_staging;

    QString makeClip(const QString& name, const QStringList& arguments)
    {
        const QString out = QDir(m_staging).filePath(name);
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

    QString makeVideo(int seconds)
    {
        return makeClip(QStringLiteral("quobel_edit_src.mp4"),
                        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("testsrc=size=640x360:rate=25:duration=%1").arg(seconds),
                         QStringLiteral("-c:v"), QStringLiteral("mpeg4")});
    }

    QStringList stagedNames(const QString& prefix)
    {
        return QDir(m_staging).entryList({prefix + u'*'}, QDir::Files);
    }

    // A file that ffmpeg cannot read, or a long enough clip that a check can act while it renders.
    EmBuildSubject buildSubject(const QString& kind, bool broken, bool rethrow)
    {
        EmBuildSubject subject;
        QString source = QDir(m_staging).filePath(QStringLiteral("quobel_edit_broken"));
        if (broken) {
            QFile file(source);
            if (!file.open(QIODevice::WriteOnly) || file.write("not media at all") < 0) {
                return subject;
            }
        }
        if (kind == u"audio") {
            if (!broken) {
                source =
                    makeClip(QStringLiteral("quobel_edit_src.wav"),
                             {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("sine=frequency=440:duration=40"),
                              QStringLiteral("-f"), QStringLiteral("wav")});
            }
            if (source.isEmpty()) {
                return subject;
            }
            const AudioSourceInfo info =
                broken ? AudioSourceInfo{3000}
                       : TestAwait::awaitTask(FfmpegService::instance().probeAudio(source));
            auto audio = std::make_unique<EditableAudioArtifact>(info, source, QList<double>(),
                                                                 QStringLiteral("u"));
            EditableAudioArtifact* raw = audio.get();
            raw->setGainDb(-3);
            subject.build = [raw] { return raw->exportAudio(); };
            subject.edit = [raw] { raw->setGainDb(-6); };
            subject.phase = [raw] { return emPhase(int(raw->phase())); };
            subject.shown = [raw] { return raw->errorMessage(); };
            subject.output = QStringLiteral("quobel_audio_*.m4a");
            subject.artifact = std::move(audio);
            return subject;
        }
        if (!broken) {
            source = makeVideo(20);
        }
        if (source.isEmpty()) {
            return subject;
        }
        const VideoSourceInfo info =
            broken ? VideoSourceInfo{640, 360, 3000, false}
                   : TestAwait::awaitTask(FfmpegService::instance().probe(source));
        auto video = std::make_unique<EditableVideoArtifact>(info, source, std::nullopt,
                                                             QStringLiteral("u"));
        EditableVideoArtifact* raw = video.get();
        raw->rotate(true);
        subject.build = [raw, rethrow] { return raw->exportVideo(rethrow); };
        subject.edit = [raw] { raw->rotate(true); };
        subject.phase = [raw] { return emPhase(int(raw->phase())); };
        subject.shown = [raw] { return raw->errorMessage(); };
        subject.output = QStringLiteral("quobel_export_*");
        subject.artifact = std::move(video);
        return subject;
    }

    QStringList stagedOutputs(const QString& pattern)
    {
        return QDir(m_staging).entryList({pattern}, QDir::Files);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_staging = m_dir->filePath(QStringLiteral("staging"));
        QDir().mkpath(m_staging);
        QFile::setPermissions(m_staging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        MediaStaging::setFolderForTesting(m_staging);
        VideoToolsManager::instance().setToolsRootForTesting(m_dir->filePath(QStringLiteral("vt")));
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        FfmpegService::instance().resetCache();
    }

    void cleanup()
    {
        MediaStaging::setFolderForTesting({});
        VideoToolsManager::instance().setToolsRootForTesting({});
        FfmpegService::instance().resetCache();
        m_dir.reset();
    }

    void equalEditsChangeNothing()
    {
        EditableVideoArtifact video(VideoSourceInfo{640, 360, 10000, false}, QString(),
                                    std::nullopt, QStringLiteral("https://x/v.mp4"));
        QSignalSpy spy(&video, &Artifact::changed);
        const QString before = video.fingerprint();
        video.setCrop(0.1, 0.1, 0.9, 0.9);
        video.setCrop(0.1, 0.1, 0.9, 0.9);
        QCOMPARE(spy.count(), 1);
        QVERIFY(video.isDirty());
        QVERIFY(video.fingerprint() != before);
        QVERIFY(video.fingerprint().startsWith(QStringLiteral("video:")));
        video.removeMusicTrack(QStringLiteral("absent"));
        QCOMPARE(spy.count(), 1);
        video.rotate(false);
        QCOMPARE(video.params().quarterTurns, qint64(3));
    }

    void musicIsStagedUnderItsOwnName_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("extension");
        QTest::newRow("two dots") << "track.final.mp3"
                                  << ".mp3";
        QTest::newRow("dot first") << ".mp3"
                                   << "";
        QTest::newRow("no dot") << "track"
                                << "";
    }

    void musicIsStagedUnderItsOwnName()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, extension);
        const QString picked = m_dir->filePath(QStringLiteral("picked"));
        QFile file(picked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not really audio");
        file.close();
        EditableVideoArtifact video(VideoSourceInfo{640, 360, 10000, false}, QString(),
                                    std::nullopt, QStringLiteral("u"));
        TestAwait::awaitTask(video.addMusicTrack(displayName, picked));
        QCOMPARE(video.params().musicTracks.size(), 1);
        const VideoAudioTrack track = video.params().musicTracks.first();
        QCOMPARE(QFileInfo(track.localPath).fileName(),
                 QStringLiteral("quobel_music_") + track.id + extension);
        QVERIFY(QFile::exists(track.localPath));
        video.removeMusicTrack(track.id);
        QVERIFY(!QFile::exists(track.localPath));
        QVERIFY(QFile::exists(picked));
    }

    // A music path that is not one of the staging folder's own files is never deleted.
    void foreignMusicPathIsLeftAlone()
    {
        const QString foreign = m_dir->filePath(QStringLiteral("keep.mp3"));
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        auto video = std::make_unique<EditableVideoArtifact>(
            VideoSourceInfo{640, 360, 10000, false}, QString(), std::nullopt, QStringLiteral("u"));
        VideoEditParams params;
        params.musicTracks = {
            VideoAudioTrack{QStringLiteral("id"), foreign, QStringLiteral("keep.mp3"), 1.0}};
        video->update(params);
        video->removeMusicTrack(QStringLiteral("id"));
        video->update(params);
        video->resetAll();
        video->update(params);
        video->dispose();
        QVERIFY(QFile::exists(foreign));
        QVERIFY(!MediaStaging::resolveOwn(QStringLiteral("../keep.mp3")));
    }

    // A reopened recipe names music by file name; only the staging folder's own files are used.
    void reopenedMusicKeepsOnlyOwnFiles()
    {
        QString error;
        const std::optional<QString> own = MediaStaging::writeNew(
            QStringLiteral("quobel_music_"), QStringLiteral(".mp3"), "x", error);
        QVERIFY(own);
        const QString foreign = m_dir->filePath(QStringLiteral("elsewhere.mp3"));
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        VideoEditParams params;
        params.musicTracks = {
            VideoAudioTrack{QStringLiteral("a"), QFileInfo(*own).fileName(),
                            QStringLiteral("a.mp3"), 1},
            VideoAudioTrack{QStringLiteral("b"), foreign, QStringLiteral("b.mp3"), 1},
            VideoAudioTrack{QStringLiteral("c"), QStringLiteral("../elsewhere.mp3"),
                            QStringLiteral("c.mp3"), 1},
            VideoAudioTrack{QStringLiteral("d"), QStringLiteral("quobel_music_gone.mp3"),
                            QStringLiteral("d.mp3"), 1}};
        const VideoEditParams kept = VideoComposition::keepOwnMusic(params);
        QCOMPARE(kept.musicTracks.size(), 1);
        QCOMPARE(kept.musicTracks[0].localPath, *own);
        QVERIFY(QFile::exists(foreign));
    }

    void buildKeepsBytesAndEditsDropThem()
    {
        const QString source = makeVideo(2);
        QVERIFY(!source.isEmpty());
        const VideoSourceInfo info = TestAwait::awaitTask(FfmpegService::instance().probe(source));
        EditableVideoArtifact video(info, source, std::nullopt, QStringLiteral("u"));
        video.setTrim(500, 1500);
        TestAwait::awaitTask(video.flushBuild());
        QCOMPARE(video.phase(), VideoRenderPhase::done);
        QCOMPARE(video.progress(), 1.0);
        QVERIFY(!video.serialize().isEmpty());
        QVERIFY(video.bakedPath() && QFile::exists(*video.bakedPath()));
        const QString baked = *video.bakedPath();
        video.setSpeed(1.5);
        QVERIFY(!video.hasBuild());
        QCOMPARE(video.phase(), VideoRenderPhase::idle);
        QVERIFY(!QFile::exists(baked));
    }

    void editDuringBuildFailsTheSave()
    {
        const QString source = makeVideo(4);
        QVERIFY(!source.isEmpty());
        const VideoSourceInfo info = TestAwait::awaitTask(FfmpegService::instance().probe(source));
        EditableVideoArtifact video(info, source, std::nullopt, QStringLiteral("u"));
        video.setSpeed(1.25);
        auto flush = settle(video.flushBuild());
        QTRY_COMPARE(video.phase(), VideoRenderPhase::rendering);
        video.setSpeed(1.5);
        QTRY_VERIFY_WITH_TIMEOUT(flush->done, 60000);
        QCOMPARE(
            emFailure(flush->error),
            QStringLiteral("The video changed while it was being built. Please build it again."));
        QCOMPARE(video.phase(), VideoRenderPhase::error);
        QVERIFY(stagedNames(QStringLiteral("quobel_export_")).isEmpty());
    }

    void joinedBuildReportsNothingToSave()
    {
        const QString source = makeVideo(4);
        QVERIFY(!source.isEmpty());
        const VideoSourceInfo info = TestAwait::awaitTask(FfmpegService::instance().probe(source));
        EditableVideoArtifact video(info, source, std::nullopt, QStringLiteral("u"));
        video.setSpeed(1.25);
        auto editor = settle(video.exportVideo());
        auto flush = settle(video.flushBuild());
        QTRY_COMPARE(video.phase(), VideoRenderPhase::rendering);
        video.setSpeed(1.5);
        QTRY_VERIFY_WITH_TIMEOUT(flush->done && editor->done, 60000);
        QVERIFY(!editor->error);
        QCOMPARE(emFailure(flush->error),
                 QStringLiteral("The video couldn't be built, so there's nothing to save yet."));
    }

    void cancelLeavesNoTemporaryFile()
    {
        const QString source = makeVideo(20);
        QVERIFY(!source.isEmpty());
        const VideoSourceInfo info = TestAwait::awaitTask(FfmpegService::instance().probe(source));
        EditableVideoArtifact video(info, source, std::nullopt, QStringLiteral("u"));
        video.rotate(true);
        auto build = settle(video.exportVideo());
        QTRY_VERIFY(!stagedNames(QStringLiteral("quobel_export_")).isEmpty() || build->done);
        video.cancelExport();
        QTRY_VERIFY_WITH_TIMEOUT(build->done, 30000);
        QVERIFY(!build->error);
        QCOMPARE(video.phase(), VideoRenderPhase::idle);
        QVERIFY(!video.errorMessage());
        QCOMPARE(stagedNames(QStringLiteral("quobel_export_")), QStringList());
    }

    void badEditIsRefusedBeforeFfmpeg()
    {
        const QString source = makeVideo(1);
        QVERIFY(!source.isEmpty());
        const VideoSourceInfo info = TestAwait::awaitTask(FfmpegService::instance().probe(source));
        EditableVideoArtifact video(info, source, std::nullopt, QStringLiteral("u"));
        video.setSpeed(0.0);
        auto flush = settle(video.flushBuild());
        QTRY_VERIFY(flush->done);
        QCOMPARE(emFailure(flush->error),
                 QStringLiteral("That speed can't be used. Pick a speed between 0.5× and 2×."));
        QCOMPARE(video.phase(), VideoRenderPhase::error);
        QVERIFY(stagedNames(QStringLiteral("quobel_export_")).isEmpty());
    }

    // The ends of a build that the audio and the video share: a render that fails, an edit while
    // ffmpeg runs, and the artifact disposed or destroyed under it. None leaves its output file.
    void buildEndsAlike_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("rethrow");
        // Whether the waiter hears a failure, which the artifact then shows as its error.
        QTest::addColumn<bool>("failed");
        // The failure's text where the row names it.
        QTest::addColumn<QString>("failure");
        // The phase after; empty where the artifact is disposed or gone.
        QTest::addColumn<QString>("phase");
        QTest::newRow("audio: ffmpeg fails")
            << "audio"
            << "broken source" << false << true << QString() << "error";
        QTest::newRow("video: ffmpeg fails, heard")
            << "video"
            << "broken source" << true << true << QString() << "error";
        QTest::newRow("video: ffmpeg fails, shown only")
            << "video"
            << "broken source" << false << false << QString() << "error";
        QTest::newRow("audio: edited while ffmpeg runs")
            << "audio"
            << "edit" << false << true << kEmAudioChanged << "error";
        QTest::newRow("video: edited while a quiet build runs")
            << "video"
            << "edit" << false << false << QString() << "idle";
        QTest::newRow("audio: disposed while ffmpeg runs")
            << "audio"
            << "dispose" << false << false << QString() << QString();
        QTest::newRow("video: disposed while ffmpeg runs")
            << "video"
            << "dispose" << true << true << "cancelled" << QString();
        QTest::newRow("audio: destroyed while ffmpeg runs")
            << "audio"
            << "destroy" << false << false << QString() << QString();
        QTest::newRow("video: destroyed while ffmpeg runs")
            << "video"
            << "destroy" << false << false << QString() << QString();
    }

    void buildEndsAlike()
    {
        QFETCH(QString, kind);
        QFETCH(QString, end);
        QFETCH(bool, rethrow);
        QFETCH(bool, failed);
        QFETCH(QString, failure);
        QFETCH(QString, phase);
        EmBuildSubject subject = buildSubject(kind, end == u"broken source", rethrow);
        QVERIFY(subject.artifact);
        auto build = settle(subject.build());
        if (end != u"broken source") {
            QTRY_VERIFY_WITH_TIMEOUT(!stagedOutputs(subject.output).isEmpty() || build->done,
                                     30000);
            QVERIFY2(!build->done, "the render ended before the check could act");
            if (end == u"edit") {
                subject.edit();
            } else if (end == u"dispose") {
                subject.artifact->dispose();
            } else {
                subject.artifact.reset();
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(build->done, 60000);
        QCOMPARE(bool(build->error), failed);
        if (!failure.isEmpty()) {
            QCOMPARE(emFailure(build->error), failure);
        }
        if (!phase.isEmpty()) {
            QCOMPARE(subject.phase(), phase);
            if (phase == u"error") {
                QVERIFY(subject.shown() && !subject.shown()->isEmpty());
                if (failed) {
                    QCOMPARE(*subject.shown(), emFailure(build->error));
                }
            } else {
                QCOMPARE(subject.shown(), std::optional<QString>());
            }
        }
        QCOMPARE(stagedOutputs(subject.output), QStringList());
    }

    void audioPreviewVolume_data()
    {
        QTest::addColumn<double>("db");
        QTest::addColumn<double>("volume");
        QTest::newRow("0.0005 dB") << 0.0005 << 1.0;
        QTest::newRow("+6 dB") << 6.0 << 1.9953;
        QTest::newRow("+10 dB is held at 2") << 10.0 << 2.0;
        QTest::newRow("-20 dB") << -20.0 << 0.1;
    }

    void audioPreviewVolume()
    {
        QFETCH(double, db);
        QFETCH(double, volume);
        EditableAudioArtifact audio(AudioSourceInfo{5000}, QString(), {}, QStringLiteral("u"));
        audio.setGainDb(db);
        QVERIFY(audio.isDirty());
        QCOMPARE(qRound(audio.previewVolume() * 10000) / 10000.0, volume);
    }

    void audioReverseLimit()
    {
        EditableAudioArtifact audio(AudioSourceInfo{600001}, QString(), {}, QStringLiteral("u"));
        audio.toggleReverse();
        QVERIFY(!audio.params().reverse);
        audio.setTrim(1, std::nullopt);
        audio.toggleReverse();
        QVERIFY(audio.params().reverse);
        audio.setTrim(0, std::nullopt);
        QVERIFY(audio.params().reverse);
        QVERIFY(audio.serialize().isEmpty());
    }

    // After a save the saved build becomes the staged source: the next save keeps the first edit.
    void audioMarkCleanRestagesTheSavedBytes()
    {
        const QString source =
            makeClip(QStringLiteral("quobel_audio_src_a"),
                     {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=3"), QStringLiteral("-f"),
                      QStringLiteral("wav")});
        QVERIFY(!source.isEmpty());
        const AudioSourceInfo info =
            TestAwait::awaitTask(FfmpegService::instance().probeAudio(source));
        const QList<double> peaks =
            TestAwait::awaitTask(FfmpegService::instance().decodePcmPeaks(source));
        QCOMPARE(peaks.size(), 600);
        EditableAudioArtifact audio(info, source, peaks, QStringLiteral("u"));
        audio.setTrim(0, 1000);
        TestAwait::awaitTask(audio.flushBuild());
        const QByteArray saved = audio.serialize();
        QVERIFY(!saved.isEmpty());
        audio.markClean(saved);
        QVERIFY(!audio.isDirty());
        QVERIFY(audio.stagedPath() != source);
        QCOMPARE(audio.sourceInfo().durationMs, qint64(1000));
        QCOMPARE(audio.params().canonical(), AudioEditParams::identity().canonical());
        audio.setGainDb(-3);
        TestAwait::awaitTask(audio.flushBuild());
        const AudioSourceInfo second = TestAwait::awaitTask(FfmpegService::instance().probeAudio(
            *MediaStaging::resolveOwn(QFileInfo(audio.stagedPath()).fileName())));
        QVERIFY2(second.durationMs < 1300, qPrintable(QString::number(second.durationMs)));
    }
};

KELD_TEST(TestEditableMedia);
#include "tst_editable_media.moc"

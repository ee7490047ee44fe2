#include "../services/client_waits.h"
#include "../services/tst_dio_client_support.h"
#include "support/await_task.h"
#include "support/test_registry.h"

#include "models/bound_artifact.h"
#include "services/media/ffmpeg_service.h"
#include "services/media/media_staging.h"
#include "services/media/video_tools_manager.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_audio_artifact.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/studio/video_editor_session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace DioTestSupport;
using namespace Qt::Literals::StringLiterals;
using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;

namespace {

QString mesDump(const nlohmann::ordered_json& value)
{
    return QString::fromStdString(value.dump());
}

QByteArray mesClip(const QString& folder, const QStringList& source, const QString& name)
{
    const QString out = QDir(folder).filePath(name);
    QProcess ffmpeg;
    QStringList all{u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s,
                    u"-f"_s,           u"lavfi"_s,     u"-i"_s};
    all << source << out;
    ffmpeg.start(u"ffmpeg"_s, all);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        return {};
    }
    QFile file(out);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

template <class T> QString mesFailureOf(QCoro::Task<T> task)
{
    try {
        TestAwait::awaitTask(std::move(task));
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

// The panel controller's media edit sessions against the fake service: entering and leaving
// video editing, audio editing, and saving an edited video as a derived version.
class TestMediaEditSessions final : public QObject {
    Q_OBJECT

    Fixture m;
    std::unique_ptr<ArtifactPanelController> m_panel;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_staging;
    QByteArray m_path;

    QStringList staged(const QString& prefix) const
    {
        return QDir(m_staging).entryList({prefix + u'*'}, QDir::Files);
    }

    void openVideo(const QByteArray& bytes)
    {
        m.fake().on("GET", u"/files/clip.mp4"_s, Reply::bytes(bytes));
        m.fake().on("GET", u"/documents/v1"_s,
                    Reply::json({{"status", "success"},
                                 {"data",
                                  {{"id", "v1"},
                                   {"createdAt", "2024-01-01T00:00:00Z"},
                                   {"metadata", Json::object()}}}}));
        ArtifactOpenOptions options;
        options.backendArtifactId = u"v1"_s;
        options.openedFromConversationId = u"c1"_s;
        TestAwait::awaitTask(m_panel->openFromUrl(m.fake().url(u"/files/clip.mp4"_s).toString(),
                                                  u"Clip"_s, DocumentFormat::video, options));
        QVERIFY(std::dynamic_pointer_cast<VideoArtifact>(m_panel->openRecord()->artifact));
    }

    std::shared_ptr<EditableVideoArtifact> editable() const
    {
        return m_panel->openRecord() ? std::dynamic_pointer_cast<EditableVideoArtifact>(
                                           m_panel->openRecord()->artifact)
                                     : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(u"media-access"_s, u"media-refresh"_s, 48LL * 3600 * 1000);
        m_dir = std::make_unique<QTemporaryDir>();
        m_staging = m_dir->filePath(u"staging"_s);
        QDir().mkpath(m_staging);
        QFile::setPermissions(m_staging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        MediaStaging::setFolderForTesting(m_staging);
        VideoToolsManager::instance().setToolsRootForTesting(m_dir->filePath(u"vt"_s));
        FfmpegService::instance().resetCache();
        m_path = qgetenv("PATH");
        m_panel = std::make_unique<ArtifactPanelController>();
    }

    void cleanup()
    {
        m_panel.reset();
        QVERIFY(ClientWaits::settleClient());
        qputenv("PATH", m_path);
        FfmpegService::instance().resetCache();
        MediaStaging::setFolderForTesting({});
        VideoToolsManager::instance().setToolsRootForTesting({});
        m_dir.reset();
        m.tearDown();
    }

    void withoutToolsNothingIsDownloaded()
    {
        openVideo("not a video");
        qputenv("PATH", QFile::encodeName(m_dir->path()));
        FfmpegService::instance().resetCache();
        m.fake().clearRequests();
        TestAwait::awaitTask(m_panel->enterVideoEditMode());
        QCOMPARE(m_panel->errorText(), u"This computer isn't set up to edit videos yet."_s);
        QVERIFY(m.fake().requestsTo("GET", u"/files/clip.mp4"_s).isEmpty());
        QVERIFY(!m_panel->isOpeningVideoEditor());
        QVERIFY(staged(u""_s).isEmpty());
    }

    void unreadableVideoLeavesNoStagedFile()
    {
        openVideo("not a video");
        TestAwait::awaitTask(m_panel->enterVideoEditMode());
        QCOMPARE(m_panel->errorText(), u"Couldn't read that video file."_s);
        QVERIFY(!editable());
        QVERIFY(staged(u""_s).isEmpty());
    }

    // Edit, build and save as a derived version; a failed derived-version request deletes its
    // upload on the service and leaves no temporary file; the next save goes through and the
    // derived version replaces the edited video, whose staged copy is then deleted.
    void derivedVersionSave()
    {
        const QByteArray clip = mesClip(
            m_dir->path(), {u"testsrc=size=320x240:rate=25:duration=3"_s, u"-c:v"_s, u"mpeg4"_s},
            u"clip.mp4"_s);
        QVERIFY(!clip.isEmpty());
        openVideo(clip);
        TestAwait::awaitTask(m_panel->enterVideoEditMode());
        QVERIFY2(m_panel->errorText().isEmpty(), qPrintable(m_panel->errorText()));
        const auto video = editable();
        QVERIFY(video);
        const QString stagedPath = video->stagedPath();
        QVERIFY(QFile::exists(stagedPath));
        QVERIFY(QFileInfo(stagedPath).fileName().startsWith(u"quobel_edit_"_s));
        video->setTrim(500, 2500);

        m.fake().on("POST", u"/upload/multiple"_s,
                    Reply::json({{"files", {{{"id", "up1"}, {"url", "https://s/up1"}}}}}));
        m.fake().on("DELETE", u"/upload/up1"_s, Reply::empty(204));
        Json bound = Json::object();
        bound["artifactId"] = "v2";
        bound["kind"] = "video";
        bound["fileName"] = "Clip.mp4";
        bound["downloadUrl"] = m.fake().url(u"/files/v2.mp4"_s).toString().toStdString();
        Json derived = Json::object();
        derived["boundArtifact"] = bound;
        m.fake().on("POST", u"/documents/v1/derived-video-version"_s,
                    QList<Reply>{Reply::json({{"message", "Storage is busy."}}, 503),
                                 Reply::json(derived)});
        VideoEditorSession session(video, m_panel.get(), u"Clip"_s, u"v1"_s, u"c1"_s);
        QCOMPARE(mesFailureOf(session.save()), u"Storage is busy."_s);
        QCOMPARE(m.fake().requestsTo("DELETE", u"/upload/up1"_s).size(), 1);
        QVERIFY(staged(u"video_derived_"_s).isEmpty());
        QVERIFY(video->isDirty());

        TestAwait::awaitTask(session.save());
        const auto posts = m.fake().requestsTo("POST", u"/documents/v1/derived-video-version"_s);
        QCOMPARE(posts.size(), 2);
        const Json body = posts.last().json();
        QCOMPARE(mesDump(body["uploadedFileId"]), QString::fromUtf8(R"("up1")"));
        QCOMPARE(mesDump(body["conversationId"]), QString::fromUtf8(R"("c1")"));
        QCOMPARE(mesDump(body["summary"]), QString::fromUtf8(R"("Trimmed to 0:02")"));
        QCOMPARE(mesDump(body["recipeJson"]["schema"]),
                 QString::fromUtf8(R"("videoCompositionV1")"));
        QCOMPARE(mesDump(body["recipeJson"]["tracks"][0]["clips"][0]["sourceIn"]),
                 QString::fromUtf8(R"(500)"));
        QCOMPARE(mesDump(body["recipeJson"]["tracks"][0]["clips"][0]["assetId"]),
                 QString::fromUtf8(R"("v1")"));
        QVERIFY(staged(u"video_derived_"_s).isEmpty());
        QVERIFY(std::dynamic_pointer_cast<VideoArtifact>(m_panel->openRecord()->artifact));
        QCOMPARE(*m_panel->openRecord()->backendArtifactId, u"v2"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(stagedPath), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(staged(u"quobel_export_"_s).isEmpty(), 3000);
    }

    void leavingVideoEditingDeletesTheStagedCopyLater()
    {
        const QByteArray clip = mesClip(
            m_dir->path(), {u"testsrc=size=320x240:rate=25:duration=1"_s, u"-c:v"_s, u"mpeg4"_s},
            u"clip.mp4"_s);
        QVERIFY(!clip.isEmpty());
        openVideo(clip);
        TestAwait::awaitTask(m_panel->enterVideoEditMode());
        const auto video = editable();
        QVERIFY(video);
        const QString first = video->stagedPath();
        m_panel->exitVideoEditMode();
        QVERIFY(std::dynamic_pointer_cast<VideoArtifact>(m_panel->openRecord()->artifact));
        TestAwait::awaitTask(m_panel->enterVideoEditMode());
        QVERIFY(editable());
        QVERIFY(editable()->stagedPath() != first);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(first), 3000);
        // Closing the panel ends the session too: its staged copy goes as well.
        const QString second = editable()->stagedPath();
        m_panel->close();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(second), 3000);
    }

    void audioEditingStagesAndDrawsPeaks()
    {
        const QByteArray tone = mesClip(
            m_dir->path(), {u"sine=frequency=300:duration=2"_s, u"-f"_s, u"wav"_s}, u"tone.wav"_s);
        QVERIFY(!tone.isEmpty());
        m.fake().on("GET", u"/files/tone.wav"_s, Reply::bytes(tone));
        TestAwait::awaitTask(m_panel->openFromUrl(m.fake().url(u"/files/tone.wav"_s).toString(),
                                                  u"Tone"_s, DocumentFormat::audio));
        QVERIFY(std::dynamic_pointer_cast<AudioArtifact>(m_panel->openRecord()->artifact));
        TestAwait::awaitTask(m_panel->enterAudioEditMode());
        const auto audio =
            std::dynamic_pointer_cast<EditableAudioArtifact>(m_panel->openRecord()->artifact);
        QVERIFY2(audio, qPrintable(m_panel->errorText()));
        QCOMPARE(audio->sourceInfo().durationMs, qint64(2000));
        QCOMPARE(audio->peaks().size(), 600);
        QVERIFY(audio->peaks()[300] > 0.1);

        audio->setGainDb(-6);
        m.fake().on("POST", u"/upload/multiple"_s,
                    Reply::json({{"files", {{{"id", "a1"}, {"url", "https://s/a1"}}}}}));
        const QString name = TestAwait::awaitTask(m_panel->saveAsNewDocument());
        QCOMPARE(name, u"Tone (copy).m4a"_s);
        const auto uploads = m.fake().requestsTo("POST", u"/upload/multiple"_s);
        QCOMPARE(uploads.size(), 1);
        QVERIFY(uploads.first().body.contains("Content-Type: audio/mp4"));
    }
};

KELD_TEST(TestMediaEditSessions);
#include "tst_media_edit_sessions.moc"

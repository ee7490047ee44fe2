#include "support/test_registry.h"
#include "services/media/media_staging.h"

#include "state/artifact_panel/viewer_artifacts.h"
#include "state/media/media_preview_player.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/artifact_panel/formats/media_edit_views.h"
#include "widgets/media/media_preview_players.h"

#include <QImage>
#include <QPointer>
#include <QScopeGuard>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace media_frame_view_test {

// A two-second clip of a solid colour, made with Debian's ffmpeg.
QString makeClip(const QTemporaryDir& dir)
{
    const QString out = dir.filePath(QStringLiteral("solid.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                  QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=0x3366cc:size=160x90:rate=25:duration=2"),
                  QStringLiteral("-c:v"), QStringLiteral("mpeg4"), out});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        return {};
    }
    return out;
}

// Whether the picture shows the clip's blue rather than the black it starts as.
bool showsTheClip(QWidget* view)
{
    const QImage picture = view->grab().toImage();
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return middle.blue() > 150 && middle.red() < 100;
}

// A player that is ready at once and moves only when the test says so.
class ScriptedVideoPlayer final : public MediaPreviewPlayer {
public:
    [[nodiscard]] bool isReady() const override { return true; }
    [[nodiscard]] bool isPlaying() const override { return playing; }
    [[nodiscard]] qint64 positionMs() const override { return position; }
    [[nodiscard]] qint64 durationMs() const override { return duration; }
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void seek(qint64 ms) override { position = ms; }
    void setSpeed(double) override {}
    void setVolume(double) override {}
    void setClip(qint64, qint64) override {}
    void advance(qint64 to, qint64 length)
    {
        position = to;
        duration = length;
        Q_EMIT stateChanged();
    }

    bool playing = false;
    qint64 position = 0;
    qint64 duration = 0;
};

} // namespace media_frame_view_test

// The video preview of the media module: frames are painted by an ordinary widget (so the
// window's menus, dialogs and the crop frame stay above it), and a view closed while the video
// plays leaves the player delivering frames safely.
class TestMediaFrameView final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The panel's player reads its time as the video plays, not only when it was first shown.
    void thePlayersTimeFollowsThePlayback()
    {
        using media_frame_view_test::ScriptedVideoPlayer;
        QPointer<ScriptedVideoPlayer> scripted;
        MediaPreviewPlayer::setFactory([&scripted](MediaPreviewPlayer::Kind, const QString&) {
            auto player = std::make_unique<ScriptedVideoPlayer>();
            scripted = player.get();
            return std::unique_ptr<MediaPreviewPlayer>(std::move(player));
        });
        auto video = std::make_shared<VideoArtifact>(QStringLiteral("https://x.io/tour.mp4"));
        VideoArtifactView view(video, nullptr);
        view.resize(420, 320);
        QVERIFY(scripted);
        Q_EMIT scripted->ready();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* time = view.findChild<StyledTextLabel*>(QStringLiteral("VideoPlayerTime"));
        QVERIFY(time);
        scripted->advance(4000, 12000);
        QCOMPARE(time->text(), QStringLiteral("00:04 / 00:12"));
        scripted->advance(65000, 125000);
        QCOMPARE(time->text(), QStringLiteral("01:05 / 02:05"));
        MediaPreviewPlayer::setFactory({});
    }

    // The audio card's position and length follow the playback too, after the card was built
    // when the player became ready.
    void theAudioCardsTimeFollowsThePlayback()
    {
        using media_frame_view_test::ScriptedVideoPlayer;
        QPointer<ScriptedVideoPlayer> scripted;
        MediaPreviewPlayer::setFactory([&scripted](MediaPreviewPlayer::Kind, const QString&) {
            auto player = std::make_unique<ScriptedVideoPlayer>();
            scripted = player.get();
            return std::unique_ptr<MediaPreviewPlayer>(std::move(player));
        });
        const auto restore = qScopeGuard([] { MediaPreviewPlayer::setFactory({}); });
        auto audio = std::make_shared<AudioArtifact>(QStringLiteral("https://x.io/briefing.mp3"));
        AudioArtifactView view(audio, nullptr);
        view.resize(420, 320);
        QVERIFY(scripted);
        Q_EMIT scripted->ready();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* position = view.findChild<StyledTextLabel*>(QStringLiteral("AudioPosition"));
        auto* length = view.findChild<StyledTextLabel*>(QStringLiteral("AudioDuration"));
        QVERIFY(position && length);
        QCOMPARE(position->text(), QStringLiteral("00:00"));
        scripted->advance(1500, 3000);
        QCOMPARE(position->text(), QStringLiteral("00:01"));
        QCOMPARE(length->text(), QStringLiteral("00:03"));
        scripted->advance(65000, 125000);
        QCOMPARE(position->text(), QStringLiteral("01:05"));
        QCOMPARE(length->text(), QStringLiteral("02:05"));
    }

    // A view over an address the media rule refuses shows its own error and makes no player.
    void aRefusedAddressShowsTheViewsError_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("address");
        QTest::newRow("video at a file address") << true << QStringLiteral("file:///home/u/a.mp4");
        QTest::newRow("audio as a lavfi filter graph")
            << false << QStringLiteral("av://lavfi:sine=d=0.2,ametadata=mode=print:file=/tmp/x");
    }
    void aRefusedAddressShowsTheViewsError()
    {
        QFETCH(bool, video);
        QFETCH(QString, address);
        int made = 0;
        MediaPreviewPlayer::setFactory([&made](MediaPreviewPlayer::Kind, const QString&) {
            ++made;
            return std::unique_ptr<MediaPreviewPlayer>(
                std::make_unique<media_frame_view_test::ScriptedVideoPlayer>());
        });
        const auto restore = qScopeGuard([] { MediaPreviewPlayer::setFactory({}); });
        std::unique_ptr<QWidget> view;
        if (video) {
            view = std::make_unique<VideoArtifactView>(std::make_shared<VideoArtifact>(address),
                                                       nullptr);
        } else {
            view = std::make_unique<AudioArtifactView>(std::make_shared<AudioArtifact>(address),
                                                       nullptr);
        }
        view->resize(420, 320);
        view->show();
        const QString name =
            video ? QStringLiteral("VideoPlayError") : QStringLiteral("AudioPlayError");
        QTRY_VERIFY(view->findChild<QWidget*>(name) &&
                    view->findChild<QWidget*>(name)->isVisible());
        QCOMPARE(made, 0);
    }

    void framesArePaintedAndAClosedViewIsSafe()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
            QSKIP("needs Debian's ffmpeg to make the clip");
        }
        // The clip is one the app staged: the players open no other local file.
        QTemporaryDir dir;
        MediaStaging::setFolderForTesting(dir.path());
        const auto restore = qScopeGuard([] { MediaStaging::setFolderForTesting({}); });
        const QString clip = media_frame_view_test::makeClip(dir);
        QVERIFY(!clip.isEmpty());
        auto player = std::make_unique<QtPreviewPlayer>(MediaPreviewPlayer::Kind::video, clip);
        QPointer<QWidget> view = qobject_cast<QWidget*>(player->videoSurface());
        QVERIFY(view);
        QVERIFY(!view->testAttribute(Qt::WA_NativeWindow));
        QCOMPARE(view->accessibleName(), QStringLiteral("Video"));
        auto page = std::make_unique<QWidget>();
        page->resize(320, 180);
        view->setParent(page.get());
        view->setGeometry(0, 0, 320, 180);
        page->show();
        QTRY_VERIFY_WITH_TIMEOUT(player->isReady(), 10000);
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(media_frame_view_test::showsTheClip(view), 10000);

        // The page that showed the picture closes while the video goes on playing.
        page.reset();
        QVERIFY(!view);
        const qint64 closedAt = player->positionMs();
        QTRY_VERIFY_WITH_TIMEOUT(player->positionMs() > closedAt, 10000);
        QVERIFY(player->isPlaying());
        player.reset();
    }
};

KELD_TEST(TestMediaFrameView);
#include "tst_media_frame_view.moc"

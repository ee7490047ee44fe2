#include "state/chat_test_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "pages/studio/studio_page_leave.h"
#include "pages/studio/video_editor_page.h"
#include "services/media/ffmpeg_service.h"
#include "services/media/media_staging.h"
#include "services/stores/file_logger.h"
#include "services/stores/hive_bootstrap.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/media/media_preview_player.h"
#include "state/studio/video_editor_session.h"
#include "theme/app_fonts.h"
#include "theme/ui/primary_button.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/studio/studio_scaffold.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace VideoEditorPageTest {

std::shared_ptr<EditableVideoArtifact> video()
{
    return std::make_shared<EditableVideoArtifact>(VideoSourceInfo{1280, 720, 20000, true},
                                                   QString(), std::nullopt, u"https://s/v.mp4"_s);
}

OpenArtifact record(std::shared_ptr<Artifact> artifact, DocumentFormat format)
{
    OpenArtifact open;
    open.id = u"open-"_s + QString::number(reinterpret_cast<quintptr>(artifact.get()));
    open.title = u"Rally cut"_s;
    open.formatHint = format;
    open.backendArtifactId = u"v1"_s;
    open.setArtifact(std::move(artifact));
    return open;
}

// A player that is ready when told, with the picture size it decodes.
class SizedPlayer final : public MediaPreviewPlayer {
public:
    [[nodiscard]] bool isReady() const override { return true; }
    [[nodiscard]] bool isPlaying() const override { return false; }
    [[nodiscard]] qint64 positionMs() const override { return 0; }
    [[nodiscard]] qint64 durationMs() const override { return 20000; }
    [[nodiscard]] QSize videoSize() const override { return size; }
    void play() override {}
    void pause() override {}
    void seek(qint64) override {}
    void setSpeed(double) override {}
    void setVolume(double) override {}
    void setClip(qint64, qint64) override {}

    QSize size;
};

} // namespace VideoEditorPageTest

using namespace VideoEditorPageTest;

class TestVideoEditorPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }
    void init()
    {
        m_left = 0;
        StudioPageLeave::setForTesting([this](QWidget*) { ++m_left; });
    }
    void cleanup() { StudioPageLeave::setForTesting({}); }

    void saveLabelFollowsTheLibraryId_data();
    void saveLabelFollowsTheLibraryId();
    void closesOnceWhenThePanelDropsTheVideo();
    void changesBeforeThePanelHeldTheVideoKeepItOpen();
    void staysOverTheConversationItWasOpenedFrom();
    void logsThePlayersStateOnceItComesUp_data();
    void logsThePlayersStateOnceItComesUp();
    void gallery_data() { Gallery::addLookRows(); }
    void gallery();

private:
    int m_left = 0;
};

void TestVideoEditorPage::saveLabelFollowsTheLibraryId_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("label");
    QTest::newRow("not yet in the library") << false << "Save a copy";
    QTest::newRow("a library video") << true << "Save";
}

void TestVideoEditorPage::saveLabelFollowsTheLibraryId()
{
    QFETCH(bool, stored);
    QFETCH(QString, label);
    ArtifactPanelController panel;
    auto edited = video();
    panel.open(record(edited, DocumentFormat::video));
    VideoEditorPageArgs args{edited, u"Rally cut"_s, stored ? std::optional(u"v1"_s) : std::nullopt,
                             u"c-1"_s};
    VideoEditorPage page(args, &panel);
    QVERIFY(page.session());
    QVERIFY(page.scaffold());
    QCOMPARE(page.saveLabel(), label);
    QCOMPARE(page.scaffold()->saveButton()->text(), label);
    QVERIFY(!page.scaffold()->saveButton()->isEnabled());
    edited->setSpeed(1.5);
    QTRY_VERIFY(page.scaffold()->saveButton()->isEnabled());
}

void TestVideoEditorPage::closesOnceWhenThePanelDropsTheVideo()
{
    ArtifactPanelController panel;
    auto edited = video();
    panel.open(record(edited, DocumentFormat::video));
    auto* page = new VideoEditorPage({edited, u"Rally cut"_s, u"v1"_s, std::nullopt}, &panel);
    const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 700)));
    QVERIFY(host);
    QVERIFY(page->sawEditable());
    // Another editable video in the panel leaves the page on its own video.
    panel.open(record(video(), DocumentFormat::video));
    // The page would leave from a zero-delay timer: one pass of the event loop runs it.
    QCoreApplication::processEvents();
    QCOMPARE(m_left, 0);
    panel.open(record(std::make_shared<MarkdownBuffer>(u"# Notes"_s), DocumentFormat::markdown));
    QTRY_COMPARE(m_left, 1);
    panel.close();
    QCoreApplication::processEvents();
    QCOMPARE(m_left, 1);
}

void TestVideoEditorPage::changesBeforeThePanelHeldTheVideoKeepItOpen()
{
    ArtifactPanelController panel;
    panel.open(record(std::make_shared<MarkdownBuffer>(u"# Notes"_s), DocumentFormat::markdown));
    auto edited = video();
    auto* page = new VideoEditorPage({edited, u"Rally cut"_s, std::nullopt, std::nullopt}, &panel);
    const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 700)));
    QVERIFY(host);
    panel.open(record(std::make_shared<MarkdownBuffer>(u"# Other"_s), DocumentFormat::markdown));
    // The page would leave from a zero-delay timer: one pass of the event loop runs it.
    QCoreApplication::processEvents();
    QCOMPARE(m_left, 0);
    QVERIFY(!page->sawEditable());
    panel.open(record(edited, DocumentFormat::video));
    QVERIFY(page->sawEditable());
    panel.close();
    QTRY_COMPARE(m_left, 1);
}

void TestVideoEditorPage::logsThePlayersStateOnceItComesUp_data()
{
    QTest::addColumn<QSize>("decoded");
    QTest::addColumn<QString>("sizeAndAspect");
    // The size and aspect are the player's, not the source's 1280x720.
    QTest::newRow("a wide picture") << QSize(1920, 1080) << u"size=1920x1080 aspect=1.77778"_s;
    QTest::newRow("an upright picture") << QSize(720, 1280) << u"size=720x1280 aspect=0.5625"_s;
    QTest::newRow("size not known yet") << QSize() << u"size=0x0 aspect=1"_s;
}

void TestVideoEditorPage::logsThePlayersStateOnceItComesUp()
{
    QFETCH(QSize, decoded);
    QFETCH(QString, sizeAndAspect);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    HiveBootstrap::setDocumentsFolderForTesting(dir.filePath(u"Documents"_s));
    MediaStaging::setFolderForTesting(dir.filePath(u"staging"_s));
    const auto restore = qScopeGuard([] {
        HiveBootstrap::setDocumentsFolderForTesting(QString());
        MediaStaging::setFolderForTesting({});
        MediaPreviewPlayer::setFactory({});
    });
    // The players open only files the app staged itself.
    QString error;
    const std::optional<QString> staged =
        MediaStaging::writeNew(u"quobel_edit_"_s, u".mp4"_s, QByteArrayLiteral("clip"), error);
    QVERIFY2(staged, qPrintable(error));
    QPointer<SizedPlayer> player;
    MediaPreviewPlayer::setFactory([&player, decoded](MediaPreviewPlayer::Kind, const QString&) {
        auto made = std::make_unique<SizedPlayer>();
        made->size = decoded;
        player = made.get();
        return std::unique_ptr<MediaPreviewPlayer>(std::move(made));
    });
    auto edited = std::make_shared<EditableVideoArtifact>(
        VideoSourceInfo{1280, 720, 20000, true}, *staged, std::nullopt, u"https://s/v.mp4"_s);
    QVERIFY(player);
    VideoEditorPage page({edited, u"Rally cut"_s, u"v1"_s, std::nullopt}, nullptr);
    Q_EMIT player->ready();
    Q_EMIT player->ready();
    QFile file(FileLogger::getLogFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.contains(u"[VIDEO_EDIT] player state:"_s)) {
            lines.append(line.mid(line.indexOf(u"[VIDEO_EDIT]"_s)));
        }
    }
    QCOMPARE(lines, QStringList{u"[VIDEO_EDIT] player state: disposed=false artifactInit=true "
                                u"hasError=false ctrlInit=true "_s +
                                sizeAndAspect + u" dur=20000 err=null"_s});
}

// The edit of a video opened from a conversation covers that conversation's page, which hides:
// the panel stays bound to the conversation and keeps the video, so the editor stays open, and
// the conversation finds its panel as it left it when the editor goes.
void TestVideoEditorPage::staysOverTheConversationItWasOpenedFrom()
{
    ChatTestSupport::Env env;
    QVERIFY(env.setUp());
    const auto tearDown = qScopeGuard([&env] { env.tearDown(); });
    ArtifactPanelController panel;
    auto* stack = new QStackedWidget;
    const std::unique_ptr<OverlayHost> host(openOverlayWindow(stack, QSize(1100, 700)));
    QVERIFY(host);
    env.serveConversation(ChatTestSupport::Json::array());
    ChatWidget::Options options;
    options.panel = &panel;
    options.conversationId = u"c-1"_s;
    options.controller = std::make_unique<ChatController>();
    auto* chat = new ChatWidget(std::move(options));
    stack->addWidget(chat);
    QTRY_COMPARE(panel.activeConversationId(), std::optional(u"c-1"_s));

    auto edited = video();
    OpenArtifact open = record(edited, DocumentFormat::video);
    open.openedFromConversationId = u"c-1"_s;
    panel.open(std::move(open));
    // Pushed as its route is: built first, then shown over the conversation.
    auto* page = new VideoEditorPage({edited, u"Rally cut"_s, u"v1"_s, u"c-1"_s}, &panel);
    stack->addWidget(page);
    stack->setCurrentWidget(page);
    QVERIFY(chat->isDeactivated());
    QVERIFY(page->sawEditable());
    // A close of the panel would come after the current event, and the page's leave after it.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_left, 0);
    QVERIFY(panel.hasOpenArtifact());
    QCOMPARE(panel.activeConversationId(), std::optional(u"c-1"_s));

    stack->setCurrentWidget(chat);
    delete page;
    QTRY_VERIFY(!chat->isDeactivated());
    QCoreApplication::processEvents();
    QVERIFY(panel.hasOpenArtifact());
    QCOMPARE(panel.activeConversationId(), std::optional(u"c-1"_s));
}

void TestVideoEditorPage::gallery()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    if (zoom != 1.0) {
        QSKIP("light and dark at 100 % are enough for the video editor page");
    }
    ArtifactPanelController panel;
    auto edited = video();
    panel.open(record(edited, DocumentFormat::video));
    edited->setTrim(2000, 14000);
    edited->setSpeed(1.25);
    const QSize size(1200, 760);
    Gallery::Backdrop root;
    Gallery::applyLook(&root, dark, zoom);
    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new VideoEditorPage({edited, u"Rally cut"_s, u"v1"_s, std::nullopt}, &panel));
    root.resize(size);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    finishAnimations(&root);
    QVERIFY(
        !Gallery::save(&root, u"video_editor_page_"_s + Gallery::tag(dark, zoom), size).isEmpty());
}

KELD_TEST(TestVideoEditorPage);
#include "tst_video_editor_page.moc"

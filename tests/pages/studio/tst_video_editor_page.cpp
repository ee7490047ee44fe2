#include "state/chat_test_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "pages/studio/studio_page_leave.h"
#include "pages/studio/video_editor_page.h"
#include "services/media/ffmpeg_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/studio/video_editor_session.h"
#include "theme/app_fonts.h"
#include "theme/ui/primary_button.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/studio/studio_scaffold.h"

#include <QCoreApplication>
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

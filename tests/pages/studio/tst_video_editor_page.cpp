#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "pages/studio/studio_page_leave.h"
#include "pages/studio/video_editor_page.h"
#include "services/artifact_panel/editable_video_artifact.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "services/video/ffmpeg_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/studio/video_editor_session.h"
#include "theme/app_fonts.h"
#include "theme/ui/primary_button.h"
#include "widgets/studio/studio_scaffold.h"

#include <QCoreApplication>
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
    VideoEditorPageArgs args{edited, u"Rally cut"_s,
                             stored ? std::optional(u"v1"_s) : std::nullopt, u"c-1"_s};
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
    QVERIFY(!Gallery::save(&root, u"video_editor_page_"_s + Gallery::tag(dark, zoom), size).isEmpty());
}

KELD_TEST(TestVideoEditorPage);
#include "tst_video_editor_page.moc"

#include "support/test_registry.h"

#include "router_test_support.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/attachment_staging_controller.h"
#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/toast_titles.h"
#include "theme/ui/desktop_shell_v2.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/shell/shell_main_pane.h"
#include "theme/ui/toast_log.h"
#include "utils/modal_presence.h"
#include "widgets/chat/attachment_drop_region.h"
#include "widgets/chat/duplicate_upload_card.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/resolved_interrupt_navigation.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace RouterTest;

namespace {

QString shellDropTouch(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("data");
    return path;
}

// The widget a drag over `at` (in `window`'s coordinates) reaches: the one under the pointer
// or, when it takes no drops, its nearest ancestor that does.
QWidget* shellDropTargetAt(QWidget* window, const QPoint& at)
{
    QWidget* widget = window->childAt(at);
    while (widget && !widget->acceptDrops()) {
        widget = widget->parentWidget();
    }
    return widget;
}

// Drags `urls` over the centre of `over` and drops them there, as the window would deliver
// them; gives the widget that took the drag (null when none would).
QWidget* shellDropOn(QWidget* window, QWidget* over, const QList<QUrl>& urls)
{
    const QPoint at = over->mapTo(window, over->rect().center());
    QWidget* target = shellDropTargetAt(window, at);
    if (!target) {
        return nullptr;
    }
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF local = target->mapFrom(window, at);
    QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(local, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return target;
}

} // namespace

class TestShellDropRegion final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<RouterEnv>();
        m_holders = std::make_unique<RootStateHolders>();
        ToastLog::clear();
        authState().setAuthenticated(true);
    }

    void cleanup()
    {
        m_holders.reset();
        m_env.reset();
    }

    void filesDroppedOnThePaneAreStagedForTheComposer();
    void dropsFollowThePane();
    void aDroppedDuplicateOpensTheStoredCopyInThePanel();
    void transcriptCardsReachTheAppsPanel();
    void studioLinksReadTheServicesProjects();

private:
    std::unique_ptr<RouterEnv> m_env;
    std::unique_ptr<RootStateHolders> m_holders;
};

void TestShellDropRegion::filesDroppedOnThePaneAreStagedForTheComposer()
{
    LoopbackServiceHost host;
    host.fake.on("POST", "/upload/multiple",
                 FakeService::Reply::bytes(R"({"files":[{"id":"f1","url":"https://f/1"}]})", 200,
                                           "application/json"));
    auto router = makeRouter(m_holders.get(), 1200);
    // The window's overlay host, as in the app: toasts and sheets need it.
    std::unique_ptr<OverlayHost> window(openOverlayWindow(router->widget(), {1200, 700}));
    QVERIFY(window);
    router->go(QStringLiteral("/dashboard"));
    DesktopShellV2* shell = router->shell();
    QVERIFY(shell);
    QCOMPARE(shell->frame(), DesktopShellV2::Frame::expanded);

    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("photos"));
    const QList<QUrl> urls{QUrl::fromLocalFile(shellDropTouch(dir, QStringLiteral("menu.txt"))),
                           QUrl::fromLocalFile(shellDropTouch(dir, QStringLiteral("prices.txt"))),
                           QUrl::fromLocalFile(dir.filePath(QStringLiteral("photos")))};
    // The region holds the page and the composer alike.
    QVERIFY(shell->mainPaneWrapper()->isAncestorOf(shell->composerWidget()));
    QWidget* target = shellDropOn(window.get(), shell->page(), urls);
    QVERIFY(target);
    QCOMPARE(target, shell->mainPaneWrapper());
    QVERIFY(qobject_cast<AttachmentDropRegion*>(target));

    const AttachmentStagingController& staging = m_holders->attachmentStaging();
    QTRY_COMPARE_WITH_TIMEOUT(staging.attachments().size(), 2, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!staging.hasActiveUploads(), 3000);
    QStringList names;
    for (const Attachment& staged : staging.attachments()) {
        names.append(staged.fileName());
        QCOMPARE(staged.uploadStatus(), UploadStatus::Success);
    }
    QCOMPARE(names, (QStringList{QStringLiteral("menu.txt"), QStringLiteral("prices.txt")}));
    QCOMPARE(shownToastTitles(), QStringList{QStringLiteral("Skipped a folder")});
    QCOMPARE(host.fake.count("POST", "/upload/multiple"), 2);
}

void TestShellDropRegion::dropsFollowThePane()
{
    auto router = makeRouter(m_holders.get(), 1200);
    std::unique_ptr<OverlayHost> window(openOverlayWindow(router->widget(), {1200, 700}));
    QVERIFY(window);
    router->go(QStringLiteral("/dashboard"));
    DesktopShellV2* shell = router->shell();
    QVERIFY(shell);
    auto* region = qobject_cast<AttachmentDropRegion*>(shell->mainPaneWrapper());
    QVERIFY(region);
    QCOMPARE(shell->mainPane()->parentWidget(), region);
    QVERIFY(region->isEnabledForDrops());

    ModalPresence::instance().enter();
    QVERIFY(!region->isEnabledForDrops());
    ModalPresence::instance().exit();
    QVERIFY(region->isEnabledForDrops());

    // A route whose composer is hidden takes no drops.
    router->go(QStringLiteral("/contacts"));
    QVERIFY(!region->isEnabledForDrops());

    // The narrow layout has no drop target.
    router->go(QStringLiteral("/dashboard"));
    QVERIFY(region->isEnabledForDrops());
    window->resize(800, 700);
    QTRY_COMPARE_WITH_TIMEOUT(shell->frame(), DesktopShellV2::Frame::narrow, 1000);
    QVERIFY(!region->isEnabledForDrops());
    QTemporaryDir dir;
    const QList<QUrl> urls{QUrl::fromLocalFile(shellDropTouch(dir, QStringLiteral("a.txt")))};
    QVERIFY(!shellDropOn(window.get(), shell->page(), urls));
    QVERIFY(m_holders->attachmentStaging().attachments().isEmpty());
}

void TestShellDropRegion::aDroppedDuplicateOpensTheStoredCopyInThePanel()
{
    LoopbackServiceHost host;
    host.fake.on("POST", "/upload/multiple",
                 FakeService::Reply::bytes(
                     R"({"duplicates":[{"existing":{"id":"doc1","fileName":"Menu.pdf",)"
                     R"("fetchUrl":"https://files.example/Menu.pdf"}}]})",
                     200, "application/json"));
    auto router = makeRouter(m_holders.get(), 1200);
    std::unique_ptr<OverlayHost> window(openOverlayWindow(router->widget(), {1200, 700}));
    QVERIFY(window);
    router->go(QStringLiteral("/dashboard"));
    DesktopShellV2* shell = router->shell();
    QVERIFY(shell);
    QTemporaryDir dir;
    QVERIFY(shellDropOn(window.get(), shell->page(),
                        {QUrl::fromLocalFile(shellDropTouch(dir, QStringLiteral("menu.pdf")))}));

    DuplicateUploadCard* card = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((card = window->findChild<DuplicateUploadCard*>()), 3000);
    QVERIFY(card->fileRow());
    QTest::mouseClick(card->fileRow(), Qt::LeftButton, {}, card->fileRow()->rect().center());

    // In the app's artifact panel, as the stored document: not in the system's viewer.
    const ArtifactPanelController& panel = m_holders->artifactPanel();
    QTRY_VERIFY_WITH_TIMEOUT(panel.openRecord().has_value(), 2000);
    QCOMPARE(panel.openRecord()->backendArtifactId, std::optional<QString>(QStringLiteral("doc1")));
    QCOMPARE(panel.openRecord()->title, QStringLiteral("Menu.pdf"));
    QCOMPARE(panel.openRecord()->url, QStringLiteral("https://files.example/Menu.pdf"));

    // The sheet stays open after opening the copy; closing it ends the prompt before the window.
    QVERIFY(window->findChild<DuplicateUploadCard*>());
    card->cancelButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<DuplicateUploadCard*>(), 2000);
}

// A card in the transcript that opens something in the side panel (the broadcast review's
// "Review N items") finds the app's panel through the link environment, not the default's none.
void TestShellDropRegion::transcriptCardsReachTheAppsPanel()
{
    auto router = makeRouter(m_holders.get(), 1200);
    router->go(QStringLiteral("/dashboard"));
    QVERIFY(router->shell());
    const auto& panelOf = ChatLinkEnvironment::current().panel;
    QVERIFY(panelOf);
    QCOMPARE(panelOf(), &m_holders->artifactPanel());
}

// The studio link of a resolved interrupt reads its story project from the service, not the
// default's none.
void TestShellDropRegion::studioLinksReadTheServicesProjects()
{
    LoopbackServiceHost host;
    host.fake.on(
        "GET", "/projects/p1",
        FakeService::Reply::json(
            {{"data", {{"id", "p1"}, {"hasManuscript", true}, {"manuscriptFileUploadId", "f1"}}}}));
    auto router = makeRouter(m_holders.get(), 1200);
    router->go(QStringLiteral("/dashboard"));
    QVERIFY(router->shell());
    const auto& read = ResolvedInterruptNavigation::current().project;
    QVERIFY(read);
    const std::optional<Project> project = TestAwait::awaitTask(read(QStringLiteral("p1")));
    QVERIFY(project && project->hasManuscript());
    QCOMPARE(project->manuscriptFileUploadId(), std::optional<QString>(QStringLiteral("f1")));
}

KELD_TEST(TestShellDropRegion);
#include "tst_shell_drop_region.moc"

#include "app/compact_window_hook.h"
#include "support/test_registry.h"
#include "animation_clock.h"

#include "support/scripted_router.h"

#include "services/stores/preferences_store.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "utils/modal_presence.h"
#include "state/root_state_holders.h"
#include "state/shell_chrome_state.h"
#include "state/theme_provider.h"
#include "state/zoom_provider.h"
#include "theme/ui/artifact_panel/artifact_panel_drag_handle.h"
#include "theme/ui/desktop_shell_v2.h"
#include "theme/ui/shell/animated_width_box.h"
#include "theme/ui/shell/artifact_panel_slot.h"
#include "theme/ui/shell/debug_console.h"
#include "theme/ui/shell/debug_console_mount.h"
#include "theme/ui/shell/floating_status_chip_pill.h"
#include "theme/ui/shell/left_rail.h"
#include "theme/ui/shell/menu_list_column.h"
#include "theme/ui/shell/shell_main_pane.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "widgets/composer/floating_composer_host.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {
bool isModifierKey(int key)
{
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
           key == Qt::Key_Meta;
}

// A page that counts the key presses it sees (modifier keys aside).
class CountingPage final : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        keys += isModifierKey(event->key()) ? 0 : 1;
        event->ignore();
    }
};

// The window around the shell: counts the key presses the shell passes on.
class DesktopShellWindow final : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        keys += isModifierKey(event->key()) ? 0 : 1;
        event->ignore();
    }
};

struct DesktopShellStage {
    DesktopShellWindow window;
    ScriptedRouter router;
    CountingPage* page = new CountingPage;
    DesktopShellV2* shell = nullptr;

    DesktopShellStage(RootStateHolders* holders, QSize size, const QString& location)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        shell = new DesktopShellV2(page, new FloatingComposerHost({}));
        layout->addWidget(shell);
        router.goTo(location);
        shell->attach(&router, holders);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};
} // namespace

class TestDesktopShell final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init();
    void cleanup();
    void frameByWidthAndPath_data();
    void frameByWidthAndPath();
    void middleColumnByMode_data();
    void middleColumnByMode();
    void middleColumnSlidesShut();
    void panelWidthFollowsWindow_data();
    void panelWidthFollowsWindow();
    void dragStoresPanelWidth();
    void zoomLaysPaneOutSmaller();
    void composerRoom();
    void shortcuts();
    void shortcutsWithNoFocusedControl();
    void consoleKeepsItsHeight();
    void consoleMount_data();
    void consoleMount();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<RootStateHolders> m_holders;
};

void TestDesktopShell::init()
{
    PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
    auto& chrome = ShellChromeState::instance();
    chrome.setMiddleColumnCollapsed(false);
    chrome.setConsoleVisible(false);
    chrome.setConsoleHeight(ShellChromeState::kDefaultConsoleHeight);
    m_holders = std::make_unique<RootStateHolders>();
}

void TestDesktopShell::cleanup()
{
    m_holders.reset();
    ShellChromeState::instance().setConsoleVisible(false);
}

void TestDesktopShell::frameByWidthAndPath_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("frame");
    const int narrow = int(DesktopShellV2::Frame::narrow);
    const int bare = int(DesktopShellV2::Frame::bare);
    const int expanded = int(DesktopShellV2::Frame::expanded);
    QTest::newRow("839 is narrow") << 839 << "/dashboard" << narrow;
    QTest::newRow("840 is the frame") << 840 << "/dashboard" << expanded;
    QTest::newRow("narrow wins over bare") << 839 << "/onboarding" << narrow;
    QTest::newRow("onboarding-intro is bare") << 1200 << "/onboarding-intro" << bare;
    QTest::newRow("onboarding below is bare") << 1200 << "/onboarding/walker" << bare;
    QTest::newRow("switching is bare") << 1200 << "/switching?to=x" << bare;
    QTest::newRow("switching below is not") << 1200 << "/switching/x" << expanded;
}

void TestDesktopShell::frameByWidthAndPath()
{
    QFETCH(int, width);
    QFETCH(QString, location);
    QFETCH(int, frame);
    DesktopShellStage stage(m_holders.get(), QSize(width, 700), location);
    DesktopShellV2* shell = stage.shell;
    QCOMPARE(int(shell->frame()), frame);
    const bool expanded = frame == int(DesktopShellV2::Frame::expanded);
    QCOMPARE(shell->findChild<LeftRail*>()->isVisible(), expanded);
    QCOMPARE(shell->hasSessionGuard(), expanded);
    QCOMPARE(shell->composer()->isVisible(), frame != int(DesktopShellV2::Frame::bare));
    QCOMPARE(shell->mainPane()->pill()->isPlaced(), frame == int(DesktopShellV2::Frame::narrow));
    QCOMPARE(shell->page()->isVisible(), true);
    if (expanded) {
        QCOMPARE(shell->findChild<LeftRail*>()->width(), 72);
        QVERIFY(shell->hasFocus());
    }
    // The shortcuts belong to the expanded frame only.
    QTest::keyClick(shell, Qt::Key_QuoteLeft, Qt::ControlModifier);
    QCOMPARE(ShellChromeState::instance().consoleVisible(), expanded);
}

void TestDesktopShell::middleColumnByMode_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("menu");
    QTest::newRow("dashboard: none") << "/dashboard"
                                     << ""
                                     << "";
    QTest::newRow("no mode: none") << "/nowhere"
                                   << ""
                                   << "";
    QTest::newRow("conversation") << "/conversation/c-1"
                                  << "AppSidebar"
                                  << "";
    QTest::newRow("setup before settings") << "/settings/accounts/slack"
                                           << "SetupMenuColumn"
                                           << "";
    QTest::newRow("settings") << "/settings/theme"
                              << "MenuListColumn"
                              << "settings";
    QTest::newRow("command centre") << "/documents/42"
                                    << "MenuListColumn"
                                    << "commandCenter";
    QTest::newRow("scope") << "/scope"
                           << "ScopeMenuColumn"
                           << "";
}

void TestDesktopShell::middleColumnByMode()
{
    QFETCH(QString, location);
    QFETCH(QString, column);
    QFETCH(QString, menu);
    DesktopShellStage stage(m_holders.get(), QSize(1400, 800), location);
    QWidget* middle = stage.shell->middleColumn();
    QCOMPARE(middle ? middle->objectName() : QString(), column);
    QCOMPARE(stage.shell->middleColumnBox()->isVisible(), !column.isEmpty());
    if (middle) {
        QCOMPARE(middle->width(), 280);
        QCOMPARE(stage.shell->middleColumnBox()->width(), 280);
    }
    if (auto* list = qobject_cast<MenuListColumn*>(middle)) {
        QCOMPARE(list->menuId(), menu);
    }
}

void TestDesktopShell::middleColumnSlidesShut()
{
    DesktopShellStage stage(m_holders.get(), QSize(1400, 800), QStringLiteral("/tasks"));
    AnimatedWidthBox* box = stage.shell->middleColumnBox();
    QWidget* column = stage.shell->middleColumn();
    ShellChromeState::toggleMiddleColumn();
    QVERIFY(box->isAnimating());
    QTRY_COMPARE_WITH_TIMEOUT(box->width(), 0, 1000);
    // The column kept its width: it was clipped, not laid out again.
    QCOMPARE(stage.shell->middleColumn(), column);
    QCOMPARE(column->width(), 280);
    ShellChromeState::toggleMiddleColumn();
    QTRY_COMPARE_WITH_TIMEOUT(box->width(), 280, 1000);
}

void TestDesktopShell::panelWidthFollowsWindow_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("maximum");
    QTest::newRow("1000") << 1000 << 430.0 << 528.0;
    QTest::newRow("2000") << 2000 << 766.8 << 1278.0;
}

void TestDesktopShell::panelWidthFollowsWindow()
{
    QFETCH(int, window);
    QFETCH(double, width);
    QFETCH(double, maximum);
    DesktopShellStage stage(m_holders.get(), QSize(window, 800), QStringLiteral("/dashboard"));
    ArtifactPanelSlot* slot = stage.shell->artifactPanelSlot();
    QVERIFY(!slot->holdsPanel());
    m_holders->artifactPanel().open(QStringLiteral("doc-1"));
    QVERIFY(slot->holdsPanel());
    QCOMPARE(slot->rules().maximum, maximum);
    QCOMPARE(slot->targetWidth(), width);
    QTRY_COMPARE_WITH_TIMEOUT(slot->width(), int(std::lround(width)), 1000);
    m_holders->artifactPanel().toggleVisibility();
    QTRY_COMPARE_WITH_TIMEOUT(slot->width(), 0, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(!slot->holdsPanel(), 1000);
}

void TestDesktopShell::dragStoresPanelWidth()
{
    DesktopShellStage stage(m_holders.get(), QSize(2000, 800), QStringLiteral("/dashboard"));
    auto& panel = m_holders->artifactPanel();
    panel.open(QStringLiteral("doc-1"));
    ArtifactPanelSlot* slot = stage.shell->artifactPanelSlot();
    QTRY_COMPARE_WITH_TIMEOUT(slot->width(), 767, 1000);
    ArtifactPanelDragHandle* handle = slot->handle();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 100));
    QVERIFY(slot->isDragging());
    QVERIFY(handle->isDragging());
    QTest::mouseMove(handle, QPoint(-48, 100));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-48, 100));
    QVERIFY(!slot->isDragging());
    // Dragging to the left widens the panel, and the width is saved.
    QVERIFY(panel.savedWidth());
    QCOMPARE(*panel.savedWidth(), 816.8);
    const auto stored =
        PreferencesStore::instance().getDouble(QStringLiteral("document_panel_width"));
    QVERIFY(stored);
    QCOMPARE(*stored, 816.8);
    QTRY_COMPARE_WITH_TIMEOUT(slot->width(), 817, 1000);
}

void TestDesktopShell::zoomLaysPaneOutSmaller()
{
    // Rail 72 and top bar 52 around a pane of 1,100 by 800 (no middle column on the dashboard).
    DesktopShellStage stage(m_holders.get(), QSize(1172, 852), QStringLiteral("/dashboard"));
    ShellMainPane* pane = stage.shell->mainPane();
    QCOMPARE(pane->size(), QSize(1100, 800));
    QCOMPARE(pane->mediaSize(), QSizeF(1172, 852));
    QTest::keyClick(stage.shell, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(m_holders->zoom().zoom(), 1.1);
    QCOMPARE(pane->layoutSize().width(), 1000.0);
    QCOMPARE(pane->layoutSize().height(), 800 / 1.1);
    QCOMPARE(pane->mediaSize(), pane->layoutSize());
    // The zoom applies to the main pane only.
    QCOMPARE(ZoomScope::of(stage.page), 1.1);
    QCOMPARE(ZoomScope::of(stage.shell->findChild<LeftRail*>()), 1.0);
    QTest::keyClick(stage.shell, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(stage.shell, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(m_holders->zoom().zoom(), 0.9);
    QTest::keyClick(stage.shell, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(m_holders->zoom().zoom(), 1.0);
    QCOMPARE(pane->mediaSize(), QSizeF(1172, 852));
}

void TestDesktopShell::composerRoom()
{
    DesktopShellStage stage(m_holders.get(), QSize(1200, 800), QStringLiteral("/dashboard"));
    ShellMainPane* pane = stage.shell->mainPane();
    QCOMPARE(pane->bottomPadding(), 144.0);
    QVERIFY(pane->dropsEnabled());
    QCOMPARE(stage.page->height(), pane->height() - 144);
    ModalPresence::instance().enter();
    QCOMPARE(pane->bottomPadding(), 0.0);
    QVERIFY(!pane->dropsEnabled());
    QCOMPARE(stage.page->height(), pane->height());
    ModalPresence::instance().exit();
    QCOMPARE(pane->bottomPadding(), 144.0);
    // A route whose composer policy is never.
    stage.router.goTo(QStringLiteral("/settings/theme"));
    QCOMPARE(pane->bottomPadding(), 0.0);
    QVERIFY(!pane->dropsEnabled());
}

// A click on a control that takes no focus (a rail icon, a card) leaves no focused control: the
// window itself gets the key press, and the shortcuts still work.
void TestDesktopShell::shortcutsWithNoFocusedControl()
{
    DesktopShellStage stage(m_holders.get(), QSize(1200, 800), QStringLiteral("/dashboard"));
    stage.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&stage.window));
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    QCOMPARE(QApplication::focusWidget(), nullptr);

    const auto before = m_holders->theme().themeMode();
    QTest::keyClick(&stage.window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(m_holders->theme().themeMode() != before);
    QTest::keyClick(&stage.window, Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(stage.router.location(), QStringLiteral("/settings/accounts"));
    // Keys that are no shortcut go on as before.
    QTest::keyClick(&stage.window, Qt::Key_X);
    QCOMPARE(stage.window.keys, 1);
}

void TestDesktopShell::shortcuts()
{
    DesktopShellStage stage(m_holders.get(), QSize(1200, 800), QStringLiteral("/dashboard"));
    DesktopShellV2* shell = stage.shell;
    QVERIFY(shell->hasFocus());

    QTest::keyClick(shell, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(stage.page->keys, 0);
    QCOMPARE(stage.window.keys, 0);

    const auto before = m_holders->theme().themeMode();
    QTest::keyClick(shell, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(m_holders->theme().themeMode() != before);

    QTest::keyClick(shell, Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(stage.router.location(), QStringLiteral("/settings/accounts"));

    auto& panel = m_holders->artifactPanel();
    panel.open(QStringLiteral("doc-1"));
    QTest::keyClick(shell, Qt::Key_Period, Qt::ControlModifier);
    QVERIFY(!panel.isShown());
    QCOMPARE(stage.window.keys, 0);

    // Compact mode: the window shrinks and the compact page is shown; leaving comes back.
    CompactModeController& compact = CompactModeController::instance();
    compact.setWindow(std::make_unique<CompactWindowHook>(shell));
    compact.setRouter(&stage.router);
    QTest::keyClick(shell, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    const bool entered = compact.isCompact();
    const QString shown = stage.router.location();
    const QSize size = stage.window.size();
    compact.exit();
    compact.setWindow(nullptr);
    compact.setRouter(nullptr);
    QVERIFY(entered);
    QCOMPARE(shown, QStringLiteral("/compact"));
    QCOMPARE(size, CompactModeController::kCompactSize);
    QCOMPARE(stage.router.location(), QStringLiteral("/settings/accounts"));
    QCOMPARE(stage.window.size(), QSize(1200, 800));
    QCOMPARE(stage.window.keys, 0);

    // A key the frame does not bind goes on to the window.
    QTest::keyClick(shell, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(stage.window.keys, 1);
}

void TestDesktopShell::consoleKeepsItsHeight()
{
    DesktopShellStage stage(m_holders.get(), QSize(1200, 800), QStringLiteral("/dashboard"));
    QTest::keyClick(stage.shell, Qt::Key_QuoteLeft, Qt::ControlModifier);
    QPointer<DebugConsole> console = stage.shell->dockedConsole();
    QVERIFY(console);
    QTRY_COMPARE_WITH_TIMEOUT(console->height(), 240, 1000);
    // The console's resize callback writes the shared height.
    QTest::mousePress(console, Qt::LeftButton, {}, QPoint(100, 2));
    QTest::mouseMove(console, QPoint(100, -158));
    QTest::mouseRelease(console, Qt::LeftButton, {}, QPoint(100, -158));
    QCOMPARE(ShellChromeState::instance().consoleHeight(), 400.0);
    QTest::mouseClick(console->closeButton(), Qt::LeftButton);
    QVERIFY(!ShellChromeState::instance().consoleVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!console, 1000);
    QTest::keyClick(stage.shell, Qt::Key_QuoteLeft, Qt::ControlModifier);
    QVERIFY(stage.shell->dockedConsole());
    QTRY_COMPARE_WITH_TIMEOUT(stage.shell->dockedConsole()->height(), 400, 1000);
}

void TestDesktopShell::consoleMount_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("docked");
    QTest::newRow("500 fills the frame") << 500 << false;
    QTest::newRow("600 docks at the bottom") << 600 << true;
}

void TestDesktopShell::consoleMount()
{
    QFETCH(int, width);
    QFETCH(bool, docked);
    QWidget frame;
    auto* mount = new DebugConsoleMount(&frame);
    frame.resize(width, 700);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(!mount->isVisible());
    ShellChromeState::instance().setConsoleHeight(300);
    ShellChromeState::toggleConsole();
    QVERIFY(mount->isVisible());
    QCOMPARE(mount->geometry(), docked ? QRect(0, 400, width, 300) : QRect(0, 0, width, 700));
    ShellChromeState::toggleConsole();
    QVERIFY(!mount->isVisible());
}

KELD_TEST(TestDesktopShell);
#include "tst_desktop_shell.moc"

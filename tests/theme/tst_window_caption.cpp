#include "support/scripted_router.h"
#include "support/test_registry.h"
#include "app/compact_window_hook.h"

#include "services/stores/preferences_store.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/navigation_sink.h"
#include "state/root_state_holders.h"
#include "state/shell_chrome_state.h"
#include "state/theme_provider.h"
#include "state/zoom_provider.h"
#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/shell_top_bar_mounted.h"
#include "theme/ui/shell/windows_caption_overlay.h"
#include "theme/ui/shell/windows_menu_buttons.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// The application's window in small: an overlay host whose page is the caption overlay around
// an empty page. Counts the close events it gets.
class WindowCaptionWindow final : public QWidget {
public:
    int closes = 0;
    OverlayHost* host = new OverlayHost;
    WindowsCaptionOverlay* overlay = nullptr;

    explicit WindowCaptionWindow(QWidget* content = nullptr)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        overlay = new WindowsCaptionOverlay(content ? content : new QWidget);
        host->setPage(overlay);
        resize(1000, 700);
        show();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        QWidget::closeEvent(event);
    }
};

void windowCaptionClick(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      QPoint(widget->width() / 2, widget->height() / 2));
}

void enter(QWidget* widget)
{
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent event(centre, widget->mapTo(widget->window(), centre), widget->mapToGlobal(centre));
    QCoreApplication::sendEvent(widget, &event);
}

void leaveCaption(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

ElegantPopupMenu* openMenu(OverlayHost* host)
{
    OverlayHost::Entry* entry = host->topEntry(OverlayHost::Layer::popup);
    if (!entry) {
        return nullptr;
    }
    if (auto* menu = qobject_cast<ElegantPopupMenu*>(entry->content())) {
        return menu;
    }
    return entry->content()->findChild<ElegantPopupMenu*>();
}

} // namespace

class TestWindowCaption final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_navigations;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        ShellTopBarMounted::instance().setValue(false);
        ShellChromeState::instance().setConsoleVisible(false);
        m_navigations.clear();
        NavigationSink::instance().setHandler(
            [this](const QString& location) { m_navigations.append(location); });
    }

    void cleanup()
    {
        NavigationSink::instance().setHandler({});
        ShellTopBarMounted::instance().setValue(false);
        ShellChromeState::instance().setConsoleVisible(false);
        m_dir.reset();
    }

    void captionButtonsDriveTheWindow()
    {
        WindowCaptionWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WindowsCaptionOverlay* overlay = window.overlay;
        QCOMPARE(overlay->maximizeButton()->accessibleName(), QStringLiteral("Maximize"));

        windowCaptionClick(overlay->maximizeButton());
        QTRY_VERIFY(window.isMaximized());
        QCOMPARE(overlay->maximizeButton()->glyph(), ShellGlyph::restore);
        QCOMPARE(overlay->maximizeButton()->accessibleName(), QStringLiteral("Restore"));
        QVERIFY(overlay->isMaximized());

        windowCaptionClick(overlay->maximizeButton());
        QTRY_VERIFY(!window.isMaximized());
        QCOMPARE(overlay->maximizeButton()->glyph(), ShellGlyph::maximize);

        windowCaptionClick(overlay->minimizeButton());
        QTRY_VERIFY(window.isMinimized());
        window.showNormal();

        windowCaptionClick(overlay->closeButton());
        QCOMPARE(window.closes, 1);
        QVERIFY(!window.isVisible());
    }

    void aWindowMaximisedElsewhereShowsTheRestoreForm()
    {
        WindowCaptionWindow window;
        window.showMaximized();
        QTRY_COMPARE(window.overlay->maximizeButton()->glyph(), ShellGlyph::restore);
        window.showNormal();
        QTRY_COMPARE(window.overlay->maximizeButton()->glyph(), ShellGlyph::maximize);
    }

    void buttonsStayAboveAndUsableOverADialog()
    {
        WindowCaptionWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        OverlayHost::Options modal;
        modal.modal = true;
        modal.barrier = QColor(0, 0, 0, 80);
        window.host->push(OverlayHost::Layer::sheet, new QWidget, modal);
        QCOMPARE(window.host->entries().last()->layer(), OverlayHost::Layer::caption);
        CaptionButton* maximize = window.overlay->maximizeButton();
        const QPoint centre = maximize->mapTo(&window, maximize->rect().center());
        QCOMPARE(window.childAt(centre), maximize);
        windowCaptionClick(maximize);
        QTRY_VERIFY(window.isMaximized());
    }

    void dragStripOnlyWithoutTheShellTopBar_data()
    {
        QTest::addColumn<bool>("shellBar");
        QTest::newRow("no shell top bar: the strip maximises") << false;
        QTest::newRow("shell top bar on screen: no strip") << true;
    }
    void dragStripOnlyWithoutTheShellTopBar()
    {
        QFETCH(bool, shellBar);
        WindowCaptionWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ShellTopBarMounted::instance().setValue(shellBar);
        WindowsCaptionOverlay* overlay = window.overlay;
        QCOMPARE(overlay->hasDragStrip(), !shellBar);
        QCOMPARE(overlay->dragStripRect(),
                 QRect(0, 0, overlay->width() - WindowsCaptionOverlay::kButtonsWidth, 52));
        QTest::mouseDClick(overlay->childAt(200, 20) ? overlay->childAt(200, 20) : overlay,
                           Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        QCOMPARE(window.isMaximized(), !shellBar);
        // Below the strip nothing happens either way.
        window.showNormal();
        QTest::mouseDClick(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(200, 80));
        QVERIFY(!window.isMaximized());
    }

    void controlsBeneathTheStripKeepTheirClicks()
    {
        auto* page = new QWidget;
        int clicks = 0;
        auto* button = new QPushButton(QStringLiteral("Back"), page);
        button->setGeometry(16, 10, 80, 32);
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        WindowCaptionWindow window(page);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.overlay->hasDragStrip());
        windowCaptionClick(button);
        QCOMPARE(clicks, 1);
        QTest::mouseDClick(button, Qt::LeftButton);
        QVERIFY(!window.isMaximized());
    }

    void buttonColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QRgb>("background");
        QTest::addColumn<QRgb>("glyph");
        QTest::newRow("light idle")
            << false << false << false << false << QRgb(0) << QRgb(0xE4000000);
        QTest::newRow("light hovered")
            << false << false << true << false << QRgb(0x0A000000) << QRgb(0xE4000000);
        QTest::newRow("light pressed wins")
            << false << false << true << true << QRgb(0x06000000) << QRgb(0xE4000000);
        QTest::newRow("dark idle")
            << true << false << false << false << QRgb(0) << QRgb(0xE4FFFFFF);
        QTest::newRow("dark hovered")
            << true << false << true << false << QRgb(0x0FFFFFFF) << QRgb(0xFFFFFFFF);
        QTest::newRow("dark pressed")
            << true << false << true << true << QRgb(0x0BFFFFFF) << QRgb(0xFFFFFFFF);
        QTest::newRow("close hovered")
            << false << true << true << false << QRgb(0xFFC42B1C) << QRgb(0xFFFFFFFF);
        QTest::newRow("close pressed, dark")
            << true << true << true << true << QRgb(0xFFC42B1C) << QRgb(0xFFFFFFFF);
    }
    void buttonColours()
    {
        QFETCH(bool, dark);
        QFETCH(bool, closeButton);
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        QFETCH(QRgb, background);
        QFETCH(QRgb, glyph);
        ThemeAnimator::instance().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        QWidget host;
        auto* button = new CaptionButton(
            closeButton ? ShellGlyph::close : ShellGlyph::minimize, QStringLiteral("b"),
            closeButton, [] {}, &host);
        host.resize(200, 100);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Whatever the pointer last did in this process, the button starts at rest.
        leaveCaption(button);
        if (hovered) {
            enter(button);
        }
        if (pressed) {
            QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        }
        QCOMPARE(button->backgroundColor().rgba(), background);
        QCOMPARE(button->glyphColor().rgba(), glyph);
        // Leaving clears both hovered and pressed.
        leaveCaption(button);
        QTest::mouseMove(button, QPoint(120, 20));
        if (pressed) {
            QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(120, 20));
        }
        QCOMPARE(button->backgroundColor().rgba(), QRgb(0));
        ThemeAnimator::instance().setTheme(AppTheme::lightTheme());
    }

    void menuEntriesRunTheirActions_data()
    {
        QTest::addColumn<bool>("fileMenu");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("after");
        const QString rest = QStringLiteral("theme=system panel=shown console=off zoom=1.3 ");
        QTest::newRow("Settings… goes to the accounts settings")
            << true << "settings" << 1 << rest + "nav=/settings/accounts closed=0";
        QTest::newRow("Exit closes the window") << true << "exit" << 1 << rest + "nav= closed=1";
        QTest::newRow("dark mode once from system: light")
            << false << "dark-mode" << 1
            << "theme=light panel=shown console=off zoom=1.3 nav= closed=0";
        QTest::newRow("dark mode three times: light, dark, system")
            << false << "dark-mode" << 3 << rest + "nav= closed=0";
        QTest::newRow("document panel")
            << false << "document-panel" << 1
            << "theme=system panel=hidden console=off zoom=1.3 nav= closed=0";
        QTest::newRow("console") << false << "console" << 1
                                 << "theme=system panel=shown console=on zoom=1.3 nav= closed=0";
        QTest::newRow("zoom in twice")
            << false << "zoom-in" << 2
            << "theme=system panel=shown console=off zoom=1.5 nav= closed=0";
        QTest::newRow("zoom out") << false << "zoom-out" << 1
                                  << "theme=system panel=shown console=off zoom=1.2 nav= closed=0";
        QTest::newRow("actual size") << false << "actual-size" << 1
                                     << "theme=system panel=shown console=off zoom=1 nav= closed=0";
    }
    void menuEntriesRunTheirActions()
    {
        QFETCH(bool, fileMenu);
        QFETCH(QString, value);
        QFETCH(int, times);
        QFETCH(QString, after);
        RootStateHolders holders;
        holders.artifactPanel().open(QStringLiteral("a-1"));
        holders.zoom().setZoom(1.3);
        auto* page = new QWidget;
        auto* menus = new WindowsMenuButtons(&holders, page);
        menus->move(16, 10);
        WindowCaptionWindow window(page);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(menus->width(), int(WindowsMenuButtons::kWidth));
        const QList<ElegantPopupItem> items =
            fileMenu ? WindowsMenuButtons::fileMenuItems() : WindowsMenuButtons::viewMenuItems();
        int row = -1;
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].value.toString() == value) {
                row = i;
            }
        }
        QVERIFY(row >= 0);
        for (int i = 0; i < times; ++i) {
            windowCaptionClick(fileMenu ? static_cast<QWidget*>(menus->fileLabel())
                                        : menus->viewLabel());
            ElegantPopupMenu* menu = openMenu(window.host);
            QVERIFY(menu);
            QTRY_VERIFY(menu->rowWidget(row)->isVisible());
            windowCaptionClick(menu->rowWidget(row));
            QTRY_VERIFY(!window.host->topEntry(OverlayHost::Layer::popup));
        }
        const QString state =
            QStringLiteral("theme=%1 panel=%2 console=%3 zoom=%4 nav=%5 closed=%6")
                .arg(ThemeProvider::nameOf(holders.theme().themeMode()),
                     holders.artifactPanel().isVisible() ? QStringLiteral("shown")
                                                         : QStringLiteral("hidden"),
                     ShellChromeState::instance().consoleVisible() ? QStringLiteral("on")
                                                                   : QStringLiteral("off"),
                     QString::number(holders.zoom().zoom()), m_navigations.join(u','),
                     QString::number(window.closes));
        QCOMPARE(state, after);
    }

    void zoomInStopsAtTheLimit()
    {
        RootStateHolders holders;
        holders.zoom().setZoom(ZoomProvider::kMax);
        WindowsMenuButtons menus(&holders);
        menus.runEntry(QStringLiteral("zoom-in"));
        QCOMPARE(holders.zoom().zoom(), ZoomProvider::kMax);
    }

    void menuEntriesAndShortcutTexts()
    {
        QStringList file;
        for (const ElegantPopupItem& item : WindowsMenuButtons::fileMenuItems()) {
            file.append(item.value.toString() + u'=' + item.label + u'=' + item.shortcut +
                        (item.dividerBefore ? QStringLiteral("|") : QString()));
            QVERIFY(item.enabled);
        }
        QCOMPARE(file, (QStringList{QStringLiteral("check-updates=Check for Updates…="),
                                    QStringLiteral("settings=Settings…=Ctrl+,"),
                                    QStringLiteral("exit=Exit=Alt+F4|")}));
        QStringList view;
        for (const ElegantPopupItem& item : WindowsMenuButtons::viewMenuItems()) {
            view.append(item.value.toString() + u'=' + item.shortcut +
                        (item.dividerBefore ? QStringLiteral("|") : QString()));
        }
        QCOMPARE(view, (QStringList{
                           QStringLiteral("dark-mode=Ctrl+Shift+D"),
                           QStringLiteral("document-panel=Ctrl+."),
                           QStringLiteral("console=Ctrl+\u0060"), QStringLiteral("zoom-in=Ctrl+=|"),
                           QStringLiteral("zoom-out=Ctrl+-"), QStringLiteral("actual-size=Ctrl+0"),
                           QStringLiteral("compact=Ctrl+Shift+M|")}));
    }

    // The View menu's "Compact Mode" shrinks the window; the caption's buttons and drag
    // strip step aside for the compact page's own, and come back when compact mode ends.
    void compactModeFromTheViewMenu()
    {
        WindowCaptionWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ShellTopBarMounted::instance().setValue(false);
        ScriptedRouter router(QStringLiteral("/notes"));
        CompactModeController& compact = CompactModeController::instance();
        compact.setWindow(std::make_unique<CompactWindowHook>(window.overlay));
        compact.setRouter(&router);
        RootStateHolders holders;
        WindowsMenuButtons menus(&holders);
        menus.runEntry(QStringLiteral("compact"));
        const bool entered = compact.isCompact();
        const bool hidden = !window.overlay->closeButton()->isVisible();
        const bool noStrip = !window.overlay->hasDragStrip();
        const QSize compactSize = window.size();
        compact.exit();
        const bool back = window.overlay->closeButton()->isVisible();
        const bool strip = window.overlay->hasDragStrip();
        compact.setWindow(nullptr);
        compact.setRouter(nullptr);
        QVERIFY(entered);
        QVERIFY(hidden);
        QVERIFY(noStrip);
        QCOMPARE(compactSize, CompactModeController::kCompactSize);
        QVERIFY(back);
        QVERIFY(strip);
        QCOMPARE(window.size(), QSize(1000, 700));
        QCOMPARE(router.visited(),
                 (QStringList{QStringLiteral("/compact"), QStringLiteral("/notes")}));
    }

    void anUnknownValueDoesNothing()
    {
        RootStateHolders holders;
        WindowsMenuButtons menus(&holders);
        menus.runEntry(QStringLiteral("nothing"));
        QVERIFY(m_navigations.isEmpty());
        QCOMPARE(holders.theme().themeMode(), ThemeMode::system);
    }

    void aMenuWithoutItsLabelOnScreenOpensNothing()
    {
        RootStateHolders holders;
        WindowsMenuButtons menus(&holders);
        QVERIFY(menus.openFileMenu().isDismissed());
        QVERIFY(menus.openViewMenu().isDismissed());
    }
};

KELD_TEST(TestWindowCaption);
#include "tst_window_caption.moc"

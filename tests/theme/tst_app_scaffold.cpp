#include "support/test_registry.h"

#include "services/stores/preferences_store.h"
#include "support/pooled_threads.h"
#include "state/navigation_sink.h"
#include "state/role_based_navigation.h"
#include "theme/ui/app_drawer.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/page_intro_card.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_chrome_registry.h"
#include "theme/ui/shell/page_scaffold.h"
#include "theme/ui/themed_scroll_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {
struct AppScaffoldStage {
    QWidget window;
    OverlayHost* host = new OverlayHost;
    QPointer<AppScaffold> scaffold;

    AppScaffoldStage(AppScaffold::Params params, QSize size)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        window.resize(size);
        scaffold = new AppScaffold(std::move(params));
        host->setPage(scaffold);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

PageIntroCard::Params intro()
{
    return {.pageId = QStringLiteral("scaffold-test"),
            .title = QStringLiteral("Calendar"),
            .description = QStringLiteral("Everything booked for the team."),
            .eyebrow = QStringLiteral("What is on your"),
            .example = QStringLiteral("the Thursday venue visit")};
}

AppScaffold::Params params(bool showBack = false)
{
    AppScaffold::Params p;
    p.title = QStringLiteral("Calendar");
    p.body = new QWidget;
    p.showBack = showBack;
    return p;
}

// No focus ring in the windows, so that two bars compare by what they show.
void clearFocus(std::initializer_list<QWidget*> windows)
{
    QApplication::processEvents();
    for (QWidget* window : windows) {
        if (QWidget* focused = window->focusWidget()) {
            focused->clearFocus();
        }
    }
    QApplication::processEvents();
}

PageChrome::ActionFactory namedAction(const QString& name)
{
    return [name](QWidget* parent) {
        auto* action = new QWidget(parent);
        action->setObjectName(name);
        action->setFixedSize(32, 32);
        return action;
    };
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}
} // namespace

class TestAppScaffold final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void centeredBodyWidthRule_data();
    void centeredBodyWidthRule();
    void expandedBodyWidth_data();
    void expandedBodyWidth();
    void longPageScrollsUnderTheThemedBar();
    void longHandleIsPaintedOnThePaintingThread();
    void layoutFollowsTheWindow_data();
    void layoutFollowsTheWindow();
    void expandedPublishesTheChrome_data();
    void expandedPublishesTheChrome();
    void narrowMenuOpensTheDrawer();
    void edgeSwipe_data();
    void edgeSwipe();
    void narrowBack_data();
    void narrowBack();
    void narrowIntroHelp_data();
    void narrowIntroHelp();
    void introSheetLeadsToHelp();
    void titleChangesInPlace_data();
    void titleChangesInPlace();
    void backControlComesAndGoes_data();
    void backControlComesAndGoes();

private:
    QTemporaryDir m_dir;
};

void TestAppScaffold::initTestCase()
{
    QVERIFY(m_dir.isValid());
    PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
}

void TestAppScaffold::init()
{
    PageChromeRegistry::resetForTesting();
}

void TestAppScaffold::cleanup()
{
    AppScaffold::setEnvironmentOverride(std::nullopt);
    PageBackButton::setEnvironmentOverride(std::nullopt);
    NavigationSink::instance().setHandler({});
}

void TestAppScaffold::centeredBodyWidthRule_data()
{
    QTest::addColumn<double>("available");
    QTest::addColumn<double>("maxWidth");
    QTest::addColumn<double>("expected");
    QTest::newRow("wide: held to 1280") << 1600.0 << 1280.0 << 1280.0;
    QTest::newRow("1000: less the gutters") << 1000.0 << 1280.0 << 808.0;
    QTest::newRow("150: the space there is") << 150.0 << 1280.0 << 150.0;
    QTest::newRow("no limit: less the gutters") << 1600.0 << AppScaffold::kNoWidthLimit << 1408.0;
    QTest::newRow("no limit under the gutters: all of it")
        << 180.0 << AppScaffold::kNoWidthLimit << 180.0;
}

void TestAppScaffold::centeredBodyWidthRule()
{
    QFETCH(double, available);
    QFETCH(double, maxWidth);
    QFETCH(double, expected);
    QCOMPARE(AppScaffold::centeredBodyWidth(available, maxWidth), expected);
}

void TestAppScaffold::expandedBodyWidth_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<double>("maxWidth");
    QTest::addColumn<bool>("fullWidth");
    QTest::addColumn<bool>("scrollable");
    QTest::addColumn<int>("expected");
    QTest::newRow("1600") << 1600 << AppScaffold::kDefaultMaxContentWidth << false << false << 1280;
    QTest::newRow("1000") << 1000 << AppScaffold::kDefaultMaxContentWidth << false << false << 808;
    QTest::newRow("1000 scrollable")
        << 1000 << AppScaffold::kDefaultMaxContentWidth << false << true << 808;
    QTest::newRow("no limit") << 1600 << AppScaffold::kNoWidthLimit << false << false << 1408;
    QTest::newRow("full width") << 1600 << AppScaffold::kDefaultMaxContentWidth << true << false
                                << 1600;
}

void TestAppScaffold::expandedBodyWidth()
{
    QFETCH(int, window);
    QFETCH(double, maxWidth);
    QFETCH(bool, fullWidth);
    QFETCH(bool, scrollable);
    QFETCH(int, expected);
    AppScaffold::Params p = params();
    p.maxContentWidth = maxWidth;
    p.fullWidth = fullWidth;
    p.scrollable = scrollable;
    p.body->setMinimumHeight(200);
    AppScaffoldStage stage(std::move(p), QSize(window, 800));
    QWidget* body = stage.scaffold->body();
    QTRY_COMPARE_WITH_TIMEOUT(body->width(), expected, 1000);
    const QPoint left = body->mapTo(stage.scaffold, QPoint(0, 0));
    // Centred: the same room on both sides.
    QCOMPARE(left.x(), (window - expected) / 2);
}

namespace {
// A scrollable page whose body is `height` high.
AppScaffold::Params tallPage(int height)
{
    AppScaffold::Params p = params();
    p.scrollable = true;
    auto* tall = new QWidget;
    tall->setFixedHeight(height);
    (new QVBoxLayout(p.body))->addWidget(tall);
    return p;
}

// The page scroll's bar once it is shown with a range, if it is the theme's.
ThemedScrollBar* pageBar(const AppScaffoldStage& stage)
{
    auto* scroll = stage.scaffold->findChild<QScrollArea*>(QStringLiteral("AppScaffoldScroll"));
    auto* bar = scroll ? qobject_cast<ThemedScrollBar*>(scroll->verticalScrollBar()) : nullptr;
    if (!bar || !QTest::qWaitFor([bar] { return bar->isVisible() && bar->maximum() > 0; })) {
        return nullptr;
    }
    return bar;
}
} // namespace

// A page longer than the window scrolls under the theme's thin bar, as every other scroll view
// of the app does, not the platform's: no arrow buttons and no groove are painted, only the
// rounded handle on the page's own background.
void TestAppScaffold::longPageScrollsUnderTheThemedBar()
{
    AppScaffoldStage stage(tallPage(3000), QSize(1000, 700));
    ThemedScrollBar* bar = pageBar(stage);
    QVERIFY(bar);
    QCOMPARE(bar->width(), 10);
    const QImage shot = stage.window.grab().toImage();
    const QRect onWindow(bar->mapTo(&stage.window, QPoint(0, 0)), bar->size());
    const QRectF handle = bar->handleRect().translated(onWindow.topLeft());
    // Along the bar's middle column: the background wherever the handle is not, the handle's
    // colour inside it, with both ends of the track painted alike (no arrows).
    const int x = onWindow.center().x();
    const QRgb track = shot.pixel(x, onWindow.bottom() - 1);
    QCOMPARE(shot.pixel(x, onWindow.bottom() - 12), track);
    QCOMPARE(shot.pixel(x, int(handle.bottom()) + 6), track);
    const QRgb inside = shot.pixel(x, int(handle.center().y()));
    QVERIFY(inside != track);
    QCOMPARE(shot.pixel(onWindow.left() + 1, int(handle.center().y())), track);
}

// A page a little longer than its window has a long handle. The raster engine hands a fill of a
// hundred spans or more to its pool of threads and waits for them (a frame held up on a busy
// machine): the handle is painted on the painting thread, and exactly as one fill of it.
void TestAppScaffold::longHandleIsPaintedOnThePaintingThread()
{
    AppScaffoldStage stage(tallPage(1000), QSize(1000, 800));
    ThemedScrollBar* bar = pageBar(stage);
    QVERIFY(bar);
    bar->setValue(bar->maximum() / 3);
    const QRectF handle = bar->handleRect();
    QVERIFY2(handle.height() > 300, qPrintable(QString::number(handle.height())));

    QThreadPool::globalInstance()->waitForDone();
    const QSet<QString> before = pooledThreads();
    const QImage painted =
        bar->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY2(before.contains(pooledThreads()), "a pooled thread was started");

    QImage whole(painted.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar->handleColor());
        const double radius = std::min(handle.width(), handle.height()) / 2;
        painter.drawRoundedRect(handle, radius, radius);
    }
    QCOMPARE(painted, whole);
}

void TestAppScaffold::layoutFollowsTheWindow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("expanded");
    QTest::newRow("839: narrow") << 839 << false;
    QTest::newRow("840: expanded") << 840 << true;
}

void TestAppScaffold::layoutFollowsTheWindow()
{
    QFETCH(int, width);
    QFETCH(bool, expanded);
    AppScaffold::Params p = params();
    p.intro = intro();
    auto* fab = new QWidget;
    fab->setFixedSize(56, 56);
    p.floatingActionButton = fab;
    AppScaffoldStage stage(std::move(p), QSize(width, 700));
    AppScaffold* scaffold = stage.scaffold;
    QWidget* body = scaffold->body();
    QCOMPARE(scaffold->isExpandedLayout(), expanded);
    QCOMPARE(scaffold->pageScaffold() != nullptr, expanded);
    QCOMPARE(scaffold->appBar() != nullptr, !expanded);
    QCOMPARE(PageChromeRegistry::stack().size(), expanded ? 1 : 0);
    QCOMPARE(fab->geometry().bottomRight(),
             QPoint(scaffold->width() - 17, scaffold->height() - 17));
    if (expanded) {
        // The intro card stands above the body.
        QVERIFY(scaffold->introCard()->isVisible());
        QVERIFY(scaffold->introCard()->geometry().bottom() <
                body->mapTo(scaffold, QPoint(0, 0)).y());
    } else {
        QVERIFY(!scaffold->introCard());
        QCOMPARE(scaffold->appBar()->height(), 52);
        const auto cards = scaffold->findChildren<PageIntroCard*>();
        for (const PageIntroCard* card : cards) {
            QVERIFY(!card->isVisible());
        }
    }

    // Across the threshold the frame changes layout and keeps the same body.
    stage.window.resize(expanded ? 700 : 1200, 700);
    QTRY_COMPARE_WITH_TIMEOUT(scaffold->isExpandedLayout(), !expanded, 1000);
    QCOMPARE(scaffold->body(), body);
    QVERIFY(body->isVisible());
    QCOMPARE(PageChromeRegistry::stack().size(), expanded ? 0 : 1);
}

void TestAppScaffold::expandedPublishesTheChrome_data()
{
    QTest::addColumn<bool>("showBack");
    QTest::addColumn<bool>("withActions");
    QTest::addColumn<bool>("withOnBack");
    QTest::newRow("back, actions and callback") << true << true << true;
    QTest::newRow("no back: left to the bar") << false << false << false;
}

void TestAppScaffold::expandedPublishesTheChrome()
{
    QFETCH(bool, showBack);
    QFETCH(bool, withActions);
    QFETCH(bool, withOnBack);
    AppScaffold::Params p = params(showBack);
    if (withActions) {
        p.actions = {namedAction(QStringLiteral("a")), namedAction(QStringLiteral("b"))};
    }
    int backs = 0;
    if (withOnBack) {
        p.onBack = [&backs] { ++backs; };
    }
    AppScaffoldStage stage(std::move(p), QSize(1200, 800));
    const auto chrome = PageChromeRegistry::current();
    QCOMPARE(chrome->title, std::optional<QString>(QStringLiteral("Calendar")));
    QCOMPARE(chrome->showBack, showBack ? std::optional<bool>(true) : std::nullopt);
    QCOMPARE(chrome->actions->size(), withActions ? 2 : 0);
    QVERIFY(!chrome->hideShellToggles);
    QCOMPARE(chrome->onBack != nullptr, withOnBack);
    if (withOnBack) {
        (*chrome->onBack)();
        QCOMPARE(backs, 1);
    }
    // No bar of its own in this layout.
    QVERIFY(!stage.scaffold->findChild<PageBackButton*>());

    delete stage.scaffold;
    QVERIFY(PageChromeRegistry::stack().isEmpty());
}

void TestAppScaffold::narrowMenuOpensTheDrawer()
{
    AppScaffoldStage stage(params(), QSize(420, 800));
    auto* menu = qobject_cast<QAbstractButton*>(stage.scaffold->leadingButton());
    QVERIFY(menu);
    QCOMPARE(menu->accessibleName(), QStringLiteral("Menu"));
    QCOMPARE(menu->toolTip(), QStringLiteral("Menu"));
    menu->click();
    AppDrawer* drawer = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((drawer = stage.host->findChild<AppDrawer*>()), 1000);
    QPointer<AppDrawer> guard(drawer);
    drawer->closeNow();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 1000);
}

void TestAppScaffold::edgeSwipe_data()
{
    QTest::addColumn<int>("startX");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("drags");
    QTest::addColumn<int>("opens");
    QTest::newRow("past 24 to the right") << 5 << QList<int>{10, 10, 10} << 1 << 1;
    QTest::newRow("exactly 24 is not past") << 5 << QList<int>{12, 12} << 1 << 0;
    QTest::newRow("a start to the left is made up first") << 15 << QList<int>{-10, 30} << 1 << 0;
    QTest::newRow("made up, then past") << 15 << QList<int>{-10, 30, 5} << 1 << 1;
    QTest::newRow("back under 24 and past again: once")
        << 5 << QList<int>{30, -20, 30, 10} << 1 << 1;
    QTest::newRow("starting outside the strip") << 30 << QList<int>{40} << 1 << 0;
    QTest::newRow("each drag opens once") << 5 << QList<int>{30, 30} << 2 << 2;
}

void TestAppScaffold::edgeSwipe()
{
    QFETCH(int, startX);
    QFETCH(QList<int>, moves);
    QFETCH(int, drags);
    QFETCH(int, opens);
    int opened = 0;
    AppScaffold::setEnvironmentOverride(
        AppScaffold::Environment{.openDrawer = [&opened](QWidget*) { ++opened; }});
    AppScaffoldStage stage(params(), QSize(420, 800));
    QWidget* body = stage.scaffold->body();
    QVERIFY(body->width() > 100);
    for (int drag = 0; drag < drags; ++drag) {
        QPoint pos(startX, 300);
        sendMouse(body, QEvent::MouseButtonPress, pos, Qt::LeftButton);
        for (int dx : std::as_const(moves)) {
            pos.rx() += dx;
            sendMouse(body, QEvent::MouseMove, pos, Qt::LeftButton);
        }
        sendMouse(body, QEvent::MouseButtonRelease, pos, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE_WITH_TIMEOUT(opened, opens, 1000);
    QCoreApplication::processEvents();
    QCOMPARE(opened, opens);
}

void TestAppScaffold::narrowBack_data()
{
    QTest::addColumn<bool>("withOnBack");
    QTest::newRow("nothing to go back to: home") << false;
    QTest::newRow("the page's own callback") << true;
}

void TestAppScaffold::narrowBack()
{
    QFETCH(bool, withOnBack);
    QStringList visited;
    PageBackButton::Environment environment;
    environment.canPop = [] { return false; };
    environment.pop = [] { return false; };
    environment.go = [&visited](const QString& location) { visited.append(location); };
    PageBackButton::setEnvironmentOverride(environment);
    int backs = 0;
    AppScaffold::Params p = params(true);
    if (withOnBack) {
        p.onBack = [&backs] { ++backs; };
    }
    AppScaffoldStage stage(std::move(p), QSize(420, 800));
    auto* back = qobject_cast<PageBackButton*>(stage.scaffold->leadingButton());
    QVERIFY(back);
    back->click();
    if (withOnBack) {
        QCOMPARE(backs, 1);
        QVERIFY(visited.isEmpty());
    } else {
        const QString home =
            RoleBasedNavigation::getHomeRouteSync(AppScaffold::navigationFor(stage.scaffold));
        QCOMPARE(visited, QStringList{home});
    }
}

void TestAppScaffold::narrowIntroHelp_data()
{
    QTest::addColumn<bool>("withIntro");
    QTest::addColumn<bool>("hideIntroHelp");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("help last") << true << false
                               << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                              QStringLiteral("AppScaffoldIntroHelp")};
    QTest::newRow("hidden help") << true << true
                                 << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("no intro") << false << false
                              << QStringList{QStringLiteral("a"), QStringLiteral("b")};
}

void TestAppScaffold::narrowIntroHelp()
{
    QFETCH(bool, withIntro);
    QFETCH(bool, hideIntroHelp);
    QFETCH(QStringList, actions);
    AppScaffold::Params p = params();
    p.actions = {namedAction(QStringLiteral("a")), namedAction(QStringLiteral("b"))};
    if (withIntro) {
        p.intro = intro();
    }
    p.hideIntroHelp = hideIntroHelp;
    AppScaffoldStage stage(std::move(p), QSize(600, 800));
    QStringList names;
    for (const QWidget* action : stage.scaffold->appBarActions()) {
        names.append(action->objectName());
    }
    QCOMPARE(names, actions);
    if (QWidget* help = stage.scaffold->introHelpButton()) {
        QCOMPARE(help->toolTip(), QStringLiteral("What is this page?"));
        // Never inline, before or after the action.
        QVERIFY(help->isVisible());
    }
}

void TestAppScaffold::introSheetLeadsToHelp()
{
    QStringList visited;
    NavigationSink::instance().setHandler(
        [&visited](const QString& location) { visited.append(location); });
    AppScaffold::Params p = params();
    p.intro = intro();
    AppScaffoldStage stage(std::move(p), QSize(600, 800));
    auto* help = qobject_cast<QAbstractButton*>(stage.scaffold->introHelpButton());
    QVERIFY(help);
    help->click();
    PageIntroCard* card = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (PageIntroCard* c : stage.host->findChildren<PageIntroCard*>()) {
                if (c->params().inSheet && c->isVisible()) {
                    card = c;
                }
            }
            return card != nullptr;
        }(),
        1000);
    QCOMPARE(card->params().title, QStringLiteral("Calendar"));
    QCOMPARE(card->params().eyebrow, std::optional<QString>(QStringLiteral("What is on your")));
    QVERIFY(card->isShowingContent());
    PrimaryButton* more = nullptr;
    for (PrimaryButton* button : stage.host->findChildren<PrimaryButton*>()) {
        if (button->text() == QStringLiteral("Need more help")) {
            more = button;
        }
    }
    QVERIFY(more);
    QCOMPARE(more->height(), 44);
    QPointer<PageIntroCard> sheetCard(card);
    more->click();
    QTRY_VERIFY_WITH_TIMEOUT(!sheetCard, 2000);
    QCOMPARE(visited, QStringList{QStringLiteral("/help")});
}

void TestAppScaffold::titleChangesInPlace_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow: its own bar") << 420;
    QTest::newRow("expanded: the shell's bar") << 1200;
}

void TestAppScaffold::titleChangesInPlace()
{
    QFETCH(int, width);
    const QString renamed = QStringLiteral("Bookings this week");
    AppScaffoldStage stage(params(), QSize(width, 700));
    AppScaffold* scaffold = stage.scaffold;
    QWidget* body = scaffold->body();
    QPointer<QWidget> bar = scaffold->appBar();
    const QImage before = bar ? bar->grab().toImage() : QImage();
    scaffold->setTitle(renamed);
    // The same frame and body: nothing is built anew.
    QCOMPARE(scaffold->body(), body);
    QCOMPARE(scaffold->appBar(), bar.data());
    QCOMPARE(scaffold->accessibleName(), renamed);
    QCOMPARE(scaffold->params().title, renamed);
    if (bar) {
        QCOMPARE(bar->accessibleName(), renamed);
        // The bar paints the new title as a bar built with it does.
        AppScaffold::Params fresh = params();
        fresh.title = renamed;
        AppScaffoldStage reference(std::move(fresh), QSize(width, 700));
        clearFocus({&stage.window, &reference.window});
        const QImage after = bar->grab().toImage();
        QVERIFY(after != before);
        QCOMPARE(after, reference.scaffold->appBar()->grab().toImage());
    } else {
        QCOMPARE(PageChromeRegistry::current()->title, std::optional<QString>(renamed));
    }
    // The other layout is built with the new title.
    stage.window.resize(width < 840 ? 1200 : 420, 700);
    QTRY_COMPARE_WITH_TIMEOUT(scaffold->isExpandedLayout(), width < 840, 1000);
    if (scaffold->appBar()) {
        QCOMPARE(scaffold->appBar()->accessibleName(), renamed);
    } else {
        QCOMPARE(PageChromeRegistry::current()->title, std::optional<QString>(renamed));
    }
}

void TestAppScaffold::backControlComesAndGoes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("showBack");
    QTest::newRow("narrow: menu to back") << 420 << true;
    QTest::newRow("narrow: back to menu") << 420 << false;
    QTest::newRow("expanded: back published") << 1200 << true;
    QTest::newRow("expanded: back withdrawn") << 1200 << false;
}

void TestAppScaffold::backControlComesAndGoes()
{
    QFETCH(int, width);
    QFETCH(bool, showBack);
    AppScaffold::Params p = params(!showBack);
    p.intro = intro();
    auto* fab = new QWidget;
    fab->setFixedSize(56, 56);
    p.floatingActionButton = fab;
    AppScaffoldStage stage(std::move(p), QSize(width, 700));
    AppScaffold* scaffold = stage.scaffold;
    QWidget* body = scaffold->body();
    stage.scaffold->setShowBack(showBack);
    QCOMPARE(scaffold->params().showBack, showBack);
    // The same parts in the new bars.
    QCOMPARE(scaffold->body(), body);
    QVERIFY(body->isVisible());
    QVERIFY(fab->isVisible());
    QCOMPARE(fab->geometry().bottomRight(),
             QPoint(scaffold->width() - 17, scaffold->height() - 17));
    if (width < 840) {
        QCOMPARE(qobject_cast<PageBackButton*>(scaffold->leadingButton()) != nullptr, showBack);
        // Painted as a bar built with the same parameters.
        AppScaffold::Params fresh = params(showBack);
        fresh.intro = intro();
        AppScaffoldStage reference(std::move(fresh), QSize(width, 700));
        clearFocus({&stage.window, &reference.window});
        QCOMPARE(scaffold->appBar()->grab().toImage(),
                 reference.scaffold->appBar()->grab().toImage());
        // The drawer's edge strip only beside the menu.
        QCOMPARE(scaffold->findChild<QWidget*>(QStringLiteral("DrawerEdgeSwipeDetector")) !=
                     nullptr,
                 !showBack);
    } else {
        QCOMPARE(PageChromeRegistry::stack().size(), 1);
        QCOMPARE(PageChromeRegistry::current()->showBack,
                 showBack ? std::optional<bool>(true) : std::nullopt);
        QCOMPARE(PageChromeRegistry::current()->title,
                 std::optional<QString>(QStringLiteral("Calendar")));
    }
}

KELD_TEST(TestAppScaffold);
#include "tst_app_scaffold.moc"

#include "support/test_registry.h"

#include "support/scripted_router.h"

#include "config/brand_config.h"
#include "state/navigation_history.h"
#include "state/page_back_rule.h"
#include "state/shell_depth_observer.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_chrome_registry.h"
#include "theme/ui/shell/page_scaffold.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"

#include <QHash>
#include <QSignalSpy>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

PageChrome titled(const QString& title)
{
    PageChrome chrome;
    chrome.title = title;
    return chrome;
}

QWidget* plainAction(QWidget* parent = nullptr)
{
    return new TopBarIconButton(
        AppIcons::settings, QStringLiteral("Settings"), [] {}, parent);
}

} // namespace

class TestPageChrome final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void registryFollowsTheStack_data();
    void registryFollowsTheStack();
    void scaffoldRepublishesOnlyOnChange_data();
    void scaffoldRepublishesOnlyOnChange();
    void scaffoldLifetimePublishesAndPops();

    void backRule_data();
    void backRule();
    void backButtonTakesTheStep_data();
    void backButtonTakesTheStep();

    void titleText();
    void titleWidth_data();
    void titleWidth();
    void barLayout_data();
    void barLayout();
    void doubleClickTogglesMaximise();
};

void TestPageChrome::init()
{
    PageChromeRegistry::resetForTesting();
}

void TestPageChrome::cleanup()
{
    PageBackButton::setEnvironmentOverride(std::nullopt);
    PageChromeRegistry::resetForTesting();
}

void TestPageChrome::registryFollowsTheStack_data()
{
    // Operations: "push X", "pop X", "replace X Y" (entry of X gets chrome titled Y).
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("currentTitle"); // empty: the empty chrome
    QTest::addColumn<QStringList>("stackTitles");
    QTest::addColumn<bool>("lastOpNotified");
    QTest::newRow("push A, push B, pop A keeps B without a notification")
        << QStringList{"push A", "push B", "pop A"} << "B" << QStringList{"B"} << false;
    QTest::newRow("replacing an entry below the top keeps the top shown")
        << QStringList{"push A", "push B", "replace A A2"} << "B" << QStringList{"A2", "B"}
        << false;
    QTest::newRow("replacing the top shows the new chrome")
        << QStringList{"push A", "push B", "replace B B2"} << "B2" << QStringList{"A", "B2"}
        << true;
    QTest::newRow("popping the top shows the one below")
        << QStringList{"push A", "push B", "pop B"} << "A" << QStringList{"A"} << true;
    QTest::newRow("popping the last entry shows the empty chrome")
        << QStringList{"push A", "pop A"} << "" << QStringList{} << true;
}

void TestPageChrome::registryFollowsTheStack()
{
    QFETCH(QStringList, ops);
    QFETCH(QString, currentTitle);
    QFETCH(QStringList, stackTitles);
    QFETCH(bool, lastOpNotified);
    QHash<QString, PageChromeRegistry::Handle> handles;
    QSignalSpy spy(&PageChromeRegistry::instance(), &PageChromeRegistry::currentChanged);
    for (const QString& op : ops) {
        spy.clear();
        const QStringList words = op.split(u' ');
        if (words[0] == u"push") {
            handles.insert(words[1], PageChromeRegistry::push(titled(words[1])));
        } else if (words[0] == u"pop") {
            PageChromeRegistry::pop(handles.value(words[1]));
        } else {
            PageChromeRegistry::replace(handles.value(words[1]), titled(words[2]));
        }
    }
    QCOMPARE(!spy.isEmpty(), lastOpNotified);
    const auto current = PageChromeRegistry::current();
    QVERIFY(current);
    QCOMPARE(current->title.value_or(QString()), currentTitle);
    if (currentTitle.isEmpty()) {
        QVERIFY(!current->title);
        QVERIFY(current->actions && current->actions->isEmpty());
        QVERIFY(!current->showBack);
        QVERIFY(!current->onBack);
        QVERIFY(!current->hideShellToggles);
    }
    QStringList titles;
    for (const auto& entry : PageChromeRegistry::stack()) {
        titles.append(entry->chrome->title.value_or(QString()));
    }
    QCOMPARE(titles, stackTitles);
}

void TestPageChrome::scaffoldRepublishesOnlyOnChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("republished");
    QTest::newRow("same title, callback, flags and the constant empty actions") << "none" << false;
    QTest::newRow("a newly built actions list on every build") << "actions" << true;
    QTest::newRow("another title") << "title" << true;
    QTest::newRow("another back callback object") << "onBack" << true;
    QTest::newRow("showBack from none to false") << "showBack" << true;
    QTest::newRow("shell toggles hidden") << "toggles" << true;
}

void TestPageChrome::scaffoldRepublishesOnlyOnChange()
{
    QFETCH(QString, change);
    QFETCH(bool, republished);
    PageChrome chrome = titled(QStringLiteral("Contacts"));
    chrome.onBack = PageChrome::makeBack([] {});
    PageScaffold scaffold(new QWidget, chrome);
    const auto published = PageChromeRegistry::current();
    QCOMPARE(published->title, std::optional<QString>(QStringLiteral("Contacts")));

    PageChrome next = chrome;
    if (change == u"actions") {
        next.actions = PageChrome::makeActions({});
    } else if (change == u"title") {
        next.title = QStringLiteral("People");
    } else if (change == u"onBack") {
        next.onBack = PageChrome::makeBack([] {});
    } else if (change == u"showBack") {
        next.showBack = false;
    } else if (change == u"toggles") {
        next.hideShellToggles = true;
    }
    scaffold.setChrome(next);
    QCOMPARE(PageChromeRegistry::current() != published, republished);
    QCOMPARE(PageChromeRegistry::stack().size(), 1);
}

void TestPageChrome::scaffoldLifetimePublishesAndPops()
{
    auto under = std::make_unique<PageScaffold>(new QWidget, titled(QStringLiteral("Tasks")));
    auto over = std::make_unique<PageScaffold>(new QWidget, titled(QStringLiteral("Task")));
    QCOMPARE(PageChromeRegistry::current()->title, std::optional<QString>(QStringLiteral("Task")));
    under.reset();
    QCOMPARE(PageChromeRegistry::current()->title, std::optional<QString>(QStringLiteral("Task")));
    over.reset();
    QVERIFY(!PageChromeRegistry::current()->title);
    QVERIFY(PageChromeRegistry::stack().isEmpty());
}

void TestPageChrome::backRule_data()
{
    QTest::addColumn<bool>("onBack");
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<int>("recorded");
    QTest::addColumn<bool>("canPop");
    QTest::addColumn<PageBackStep>("step");
    using S = PageBackStep;
    QTest::newRow("the page's callback wins over everything")
        << true << true << 5 << true << S::custom;
    QTest::newRow("an overlay route over the shell page is popped")
        << false << true << 5 << true << S::popOverlay;
    QTest::newRow("an overlay the router cannot pop falls to the history")
        << false << true << 2 << false << S::historyBack;
    QTest::newRow("opened by a go from the dashboard goes back")
        << false << false << 2 << false << S::historyBack;
    QTest::newRow("one recorded location pops") << false << false << 1 << true << S::pop;
    QTest::newRow("one recorded location, nothing to pop: fallback")
        << false << false << 1 << false << S::fallback;
    QTest::newRow("no history at all: fallback") << false << false << 0 << false << S::fallback;
}

void TestPageChrome::backRule()
{
    QFETCH(bool, onBack);
    QFETCH(bool, overlay);
    QFETCH(int, recorded);
    QFETCH(bool, canPop);
    QFETCH(PageBackStep, step);
    QCOMPARE(pageBackStep({onBack, overlay, recorded, canPop}), step);
}

void TestPageChrome::backButtonTakesTheStep_data()
{
    QTest::addColumn<QStringList>("visits");
    QTest::addColumn<bool>("withOnBack");
    QTest::addColumn<bool>("canPop");
    QTest::addColumn<QString>("expected"); // what happened
    QTest::newRow("two recorded locations go back to the dashboard")
        << QStringList{"/dashboard", "/contacts"} << false << false << "location /dashboard";
    QTest::newRow("one recorded location and nothing to pop: fallback")
        << QStringList{"/contacts"} << false << false << "go /dashboard";
    QTest::newRow("one recorded location pops the router")
        << QStringList{"/contacts"} << false << true << "pop";
    QTest::newRow("the page's own back runs alone")
        << QStringList{"/dashboard", "/contacts"} << true << true << "onBack";
}

void TestPageChrome::backButtonTakesTheStep()
{
    QFETCH(QStringList, visits);
    QFETCH(bool, withOnBack);
    QFETCH(bool, canPop);
    QFETCH(QString, expected);
    ShellDepthObserver observer;
    NavigationHistory history(observer);
    ScriptedRouter router(QStringLiteral("/login"));
    history.attach(&router);
    for (const QString& location : visits) {
        router.goTo(location);
    }
    QStringList happened;
    PageBackButton::Environment environment;
    environment.history = &history;
    environment.canPop = [canPop] { return canPop; };
    environment.pop = [&happened] {
        happened.append(QStringLiteral("pop"));
        return true;
    };
    environment.go = [&happened](const QString& location) {
        happened.append(QStringLiteral("go ") + location);
    };
    PageBackButton::setEnvironmentOverride(environment);

    PageTopBar::Params params;
    params.title = QStringLiteral("Contacts");
    params.showBack = true;
    if (withOnBack) {
        params.onBack = [&happened] { happened.append(QStringLiteral("onBack")); };
    }
    params.fallbackRoute = QStringLiteral("/dashboard");
    PageTopBar bar(params);
    QVERIFY(bar.backButton());
    QTest::mouseClick(bar.backButton(), Qt::LeftButton);
    if (happened.isEmpty()) {
        happened.append(QStringLiteral("location ") + router.location());
    }
    QCOMPARE(happened, QStringList{expected});
}

void TestPageChrome::titleText()
{
    QCOMPARE(PageTopBar::titleText(QStringLiteral("Contacts")),
             std::optional<QString>(QStringLiteral("Contacts | ") + BrandConfig::appName()));
    QCOMPARE(PageTopBar::titleText(std::nullopt), std::nullopt);
}

void TestPageChrome::titleWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("leading");
    QTest::addColumn<double>("leadingWidth");
    QTest::addColumn<double>("expected");
    QTest::newRow("centre slot and window menus") << 1000.0 << true << true << 120.0 << 188.0;
    QTest::newRow("window menus without a centre slot is held to 320")
        << 1000.0 << false << true << 120.0 << 320.0;
    QTest::newRow("narrow bar") << 400.0 << false << false << 0.0 << 202.0;
    QTest::newRow("too narrow for any title") << 150.0 << true << false << 0.0 << 0.0;
}

void TestPageChrome::titleWidth()
{
    QFETCH(double, width);
    QFETCH(bool, center);
    QFETCH(bool, leading);
    QFETCH(double, leadingWidth);
    QFETCH(double, expected);
    QCOMPARE(PageTopBar::maxTitleWidth(width, center, leading, leadingWidth), expected);
}

void TestPageChrome::barLayout_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("showBack");
    QTest::newRow("100 % with back") << 1.0 << true;
    QTest::newRow("100 % without back keeps the 32 slot") << 1.0 << false;
    QTest::newRow("150 %") << 1.5 << true;
}

void TestPageChrome::barLayout()
{
    QFETCH(double, zoom);
    QFETCH(bool, showBack);
    QWidget window;
    ZoomScope::setFactor(&window, zoom);
    PageTopBar::Params params;
    params.title = QStringLiteral("A page title long enough to be cut well before the actions");
    params.showBack = showBack;
    params.actions = {plainAction(), plainAction()};
    auto* bar = new PageTopBar(params, &window);
    window.resize(static_cast<int>(1000 * zoom), 200);
    bar->setGeometry(0, 0, window.width(), bar->height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto px = [zoom](double logical) {
        return static_cast<int>(std::lround(logical * zoom));
    };

    QCOMPARE(bar->height(), px(52));
    QCOMPARE(bar->backButton() != nullptr, showBack);
    if (showBack) {
        QCOMPARE(bar->backButton()->geometry(), QRect(px(16), px(10), px(32), px(32)));
        QCOMPARE(bar->backButton()->accessibleName(), QStringLiteral("Back"));
    }
    QCOMPARE(bar->titleLabel()->x(), px(16) + px(32) + px(12));
    QVERIFY(bar->titleLabel()->width() <= px(320));
    QVERIFY(bar->titleLabel()->sizeHint().width() > bar->titleLabel()->width());
    QCOMPARE(bar->actionsRow()->geometry().right() + 1, window.width() - px(138));
    for (const auto& action : bar->actions()) {
        QCOMPARE(action->size(), QSize(px(32), px(32)));
    }
    ZoomScope::clear(&window);
}

void TestPageChrome::doubleClickTogglesMaximise()
{
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    PageTopBar::Params params;
    params.title = QStringLiteral("Tasks");
    QWidget* action = plainAction();
    params.actions = {action};
    auto* bar = new PageTopBar(params, &window);
    window.resize(900, 500);
    bar->setGeometry(0, 0, 900, bar->height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QPointer<QObject>> parts = [bar] {
        QList<QPointer<QObject>> out;
        for (QObject* child : bar->children()) {
            out.append(child);
        }
        return out;
    }();
    // An empty part of the bar toggles; the action keeps its own clicks.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(400, 26));
    QTRY_VERIFY_WITH_TIMEOUT(window.isMaximized(), 1000);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(400, 26));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isMaximized(), 1000);
    // Presses on the bar leave its own controls alone (they once deleted every child).
    for (const QPointer<QObject>& part : parts) {
        QVERIFY(part);
    }
    QVERIFY(action->isVisible());
    bar->resize(700, bar->height());
}

KELD_TEST(TestPageChrome);
#include "tst_page_chrome.moc"

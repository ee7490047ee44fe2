#include "support/test_registry.h"

#include "services/stores/preferences_store.h"
#include "theme/app_theme.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/kit/screen_layout.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/form_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/provider_icons.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/painted_ink.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/page_chrome_registry.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/top_bar_icon_button.h"

#include "theme/ui/kit/list_host.h"
#include "theme/zoom_scope.h"
#include "theme/ui/pagination/lazy_list_view.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <qcorosignal.h>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(PageStates::Phase)

namespace {

// A controller of the usual shape: a phase, an error text, changed().
class StubController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, empty, content };

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] QString errorText() const { return m_error; }
    void set(Phase phase, QString error = {})
    {
        m_phase = phase;
        m_error = std::move(error);
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    Phase m_phase = Phase::loading;
    QString m_error;
};

// A page as the screens build it: the controller first, then the frame.
class StubPage final : public QWidget {
public:
    explicit StubPage(std::function<QWidget*()> content = {})
    {
        m_frame = ScreenFrame::install(
            this, {.title = QStringLiteral("Members"),
                   .actions = {{.icon = AppIcons::refreshCw,
                                .tooltip = QStringLiteral("Refresh"),
                                .accessibleName = QStringLiteral("Refresh members"),
                                .onPressed = [this] { ++refreshes; },
                                .enabled =
                                    [this] {
                                        return controller.phase() != StubController::Phase::loading;
                                    },
                                .objectName = QStringLiteral("refreshAction")}},
                   .states = {.content = content ? std::move(content) : [] {
                       return Kit::column({}, {new QPushButton(QStringLiteral("Invite"))});
                   }}});
        PhaseSource phases = phasesOf(&controller);
        phases.retry = [this] { ++retries; };
        phases.contentShown = [this] { ++contentFills; };
        m_frame->bind(&controller, std::move(phases));
    }
    ~StubPage() override { disconnect(&controller, nullptr, this, nullptr); }

    [[nodiscard]] ScreenFrame* frame() const { return m_frame; }

    StubController controller;
    int refreshes = 0;
    int retries = 0;
    int contentFills = 0;

private:
    ScreenFrame* m_frame = nullptr;
};

// A window whose first tab stop is a caption button, as the window's title bar is, above a page
// of phases.
struct FocusStage {
    QWidget window;
    QPushButton* caption = new QPushButton(QStringLiteral("Minimize"));
    PageStates* states = nullptr;

    explicit FocusStage(PageStates::Builders builders)
    {
        auto* column = new QVBoxLayout(&window);
        caption->setObjectName(QStringLiteral("caption"));
        column->addWidget(caption);
        states = new PageStates(std::move(builders));
        states->setObjectName(QStringLiteral("host"));
        column->addWidget(states);
        window.resize(400, 300);
    }
};

QWidget* controls(const QStringList& names)
{
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    for (const QString& name : names) {
        QWidget* control = name.startsWith(QLatin1String("edit"))
                               ? static_cast<QWidget*>(new QLineEdit)
                               : static_cast<QWidget*>(new QPushButton(name));
        control->setObjectName(name);
        column->addWidget(control);
    }
    return part;
}

// Holds a refresh open until released.
class RefreshGate final : public QObject {
    Q_OBJECT
public:
    int started = 0;
    void release() { Q_EMIT released(); }
Q_SIGNALS:
    void released();
};

// Steps of the wheel upward, as the window system delivers them (only those travel up to the
// parents of the widget under the pointer).
void wheelUp(QWidget* target, int steps)
{
    for (int i = 0; i < steps; ++i) {
        const QPoint at(target->width() / 2, target->height() / 2);
        QWheelEvent event(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(0, 30),
                          QPoint(0, 60), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As the window system hands it over: spontaneous, to notify() (sendEvent() would clear
        // the mark, and only marked wheel events travel up to the parents).
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(target, &event);
    }
}

} // namespace

class TestScreenFrame final : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
    }
    void init() { PageChromeRegistry::resetForTesting(); }

    void bindingFollowsTheController()
    {
        StubPage page;
        page.resize(500, 400);
        page.show();
        PageStates* states = page.frame()->states();
        QCOMPARE(states->phase(), PageStates::Phase::none);

        page.controller.set(StubController::Phase::loading);
        QCOMPARE(states->phase(), PageStates::Phase::loading);
        page.controller.set(StubController::Phase::error, QStringLiteral("Failed to load"));
        QCOMPARE(states->phase(), PageStates::Phase::error);
        QCOMPARE(states->errorMessage(), QStringLiteral("Failed to load"));
        auto* retry = states->current()->findChild<QAbstractButton*>();
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(page.retries, 1);

        page.controller.set(StubController::Phase::empty);
        QCOMPARE(states->phase(), PageStates::Phase::empty);
        page.controller.set(StubController::Phase::content);
        page.controller.set(StubController::Phase::content);
        QCOMPARE(states->phase(), PageStates::Phase::content);
        // The content is built once and filled on every change.
        QCOMPARE(page.contentFills, 2);
    }

    // A page whose title and back control follow its data changes them on the frame it has: the
    // same scaffold and states, the shell's bar told.
    void titleAndBackChangeOnTheFrame()
    {
        QWidget page;
        ScreenFrame* frame = ScreenFrame::install(
            &page, {.title = QStringLiteral("Loading\u2026"),
                    .states = {.content = [] { return new QLabel(QStringLiteral("One row")); }}});
        frame->states()->showContent();
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        AppScaffold* scaffold = frame->scaffold();
        QWidget* shown = frame->states()->current();
        frame->setTitle(QStringLiteral("Priya's review"));
        frame->setShowBack(true);
        QCOMPARE(frame->scaffold(), scaffold);
        QCOMPARE(frame->states()->current(), shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(scaffold->accessibleName(), QStringLiteral("Priya's review"));
        QCOMPARE(PageChromeRegistry::current()->title,
                 std::optional<QString>(QStringLiteral("Priya's review")));
        QCOMPARE(PageChromeRegistry::current()->showBack, std::optional<bool>(true));
    }

    // A page whose intro card follows its data gives the frame a new one: inline above the same
    // body in the wide layout, the help action of the narrow bar; none takes either away again.
    void introChangesOnTheFrame_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1200;
        QTest::newRow("narrow") << 420;
    }
    void introChangesOnTheFrame()
    {
        QFETCH(int, width);
        QWidget page;
        ScreenFrame* frame = ScreenFrame::install(
            &page, {.title = QStringLiteral("Insight"),
                    .fullWidth = true,
                    .states = {.content = [] { return new QLabel(QStringLiteral("One row")); }}});
        frame->states()->showContent();
        page.resize(width, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        AppScaffold* scaffold = frame->scaffold();
        QWidget* shown = frame->states()->current();
        const bool wide = scaffold->isExpandedLayout();
        QCOMPARE(wide, width > 840);
        const auto offered = [scaffold, wide]() -> QWidget* {
            return wide ? static_cast<QWidget*>(scaffold->introCard())
                        : scaffold->introHelpButton();
        };
        QVERIFY(!offered());

        PageIntroCard::Params intro;
        intro.pageId = QStringLiteral("frame.intro.") + QString::number(width);
        intro.title = QStringLiteral("Where it comes from");
        intro.description = QStringLiteral("The sales of the month by channel.");
        frame->setIntro(intro);
        QApplication::processEvents();
        QVERIFY(offered());
        QVERIFY(offered()->isVisible());
        if (wide) {
            QCOMPARE(scaffold->introCard()->params().title, intro.title);
            QVERIFY(scaffold->introCard()->geometry().bottom() <
                    shown->mapTo(scaffold, QPoint(0, 0)).y());
        }
        QCOMPARE(frame->scaffold(), scaffold);
        QCOMPARE(frame->states()->current(), shown);
        QVERIFY(shown->isVisible());

        frame->setIntro(std::nullopt);
        QApplication::processEvents();
        QVERIFY(!offered());
        QCOMPARE(frame->states()->current(), shown);
        QVERIFY(shown->isVisible());
    }

    // A page without phases hands its body over: it is the content at once, inside the
    // scaffold, and a rebuild asked of the content keeps the same body alive and shown.
    void fixedContentIsShownAtOnce()
    {
        QWidget page;
        QPointer<QLabel> body = new QLabel(QStringLiteral("Rows"));
        ScreenFrame* frame =
            ScreenFrame::install(&page, {.title = QStringLiteral("Settings"), .content = body});
        QCOMPARE(frame->states()->phase(), PageStates::Phase::content);
        QCOMPARE(frame->states()->current(), body.data());
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(frame->scaffold()->isAncestorOf(body));
        QVERIFY(body->isVisible());
        frame->states()->showContent(true);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(body);
        QCOMPARE(frame->states()->current(), body.data());
        QVERIFY(body->isVisible());
    }

    // The body takes the page's height whatever the width rule: a short content stands at the
    // top of the body and the body reaches the page's bottom edge, never a band floating in the
    // middle of the page.
    void bodyFillsThePageHeight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fullWidth");
        QTest::newRow("centred body, wide window") << 1100 << false;
        QTest::newRow("full-width body, wide window") << 1100 << true;
        QTest::newRow("narrow window") << 420 << false;
    }

    void bodyFillsThePageHeight()
    {
        QFETCH(int, width);
        QFETCH(bool, fullWidth);
        QWidget page;
        ScreenFrame* frame = ScreenFrame::install(
            &page, {.title = QStringLiteral("Members"),
                    .fullWidth = fullWidth,
                    .states = {.content = [] { return new QLabel(QStringLiteral("One row")); }}});
        frame->states()->showContent();
        page.resize(width, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QApplication::processEvents();
        ListHost* body = frame->listHost();
        const QRect shown(body->mapTo(&page, QPoint(0, 0)), body->size());
        QVERIFY2(
            page.height() - shown.bottom() < 40,
            qPrintable(
                QStringLiteral("body ends at %1 of %2").arg(shown.bottom()).arg(page.height())));
        QVERIFY2(shown.top() < 200,
                 qPrintable(QStringLiteral("body starts at %1").arg(shown.top())));
    }

    // A page's wrapping view (one that publishes the list) holds the header and the states, and
    // the body it makes still takes the page's height.
    void wrappedBodyHoldsHeaderAndStates()
    {
        QWidget page;
        QPointer<QWidget> wrapper;
        auto* header = new QLabel(QStringLiteral("Search"));
        ScreenFrame* frame = ScreenFrame::install(
            &page, {.title = QStringLiteral("Members"),
                    .header = header,
                    .wrapBody =
                        [&wrapper](QWidget* body) {
                            wrapper = new QWidget;
                            auto* column = new QVBoxLayout(wrapper);
                            column->setContentsMargins(0, 0, 0, 0);
                            column->addWidget(body);
                            return wrapper.data();
                        },
                    .states = {.content = [] { return new QLabel(QStringLiteral("One row")); }}});
        frame->states()->showContent();
        page.resize(900, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QApplication::processEvents();
        QVERIFY(wrapper);
        QVERIFY(frame->scaffold()->isAncestorOf(wrapper));
        QVERIFY(wrapper->isAncestorOf(header));
        QVERIFY(wrapper->isAncestorOf(frame->listHost()));
        QVERIFY(header->isVisible());
        QVERIFY(frame->states()->current()->isVisible());
        const QRect shown(wrapper->mapTo(&page, QPoint(0, 0)), wrapper->size());
        QVERIFY2(
            page.height() - shown.bottom() < 40,
            qPrintable(
                QStringLiteral("body ends at %1 of %2").arg(shown.bottom()).arg(page.height())));
    }

    // States that scroll as one in a view of the body's own stand inside the page's margins: at
    // the top at their own height with room under them, or as high as the view; a phase taller
    // than the view scrolls in it.
    void scrolledStatesStandInTheirMargins_data()
    {
        QTest::addColumn<bool>("fill");
        QTest::newRow("at their own height") << false;
        QTest::newRow("as high as the view") << true;
    }
    void scrolledStatesStandInTheirMargins()
    {
        QFETCH(bool, fill);
        QWidget page;
        QPointer<QWidget> tall;
        ScreenFrame* frame = ScreenFrame::install(
            &page, {.title = QStringLiteral("Mentions"),
                    .states = {.loading = [] { return new QLabel(QStringLiteral("Loading")); },
                               .content =
                                   [&tall] {
                                       tall = new QWidget;
                                       tall->setMinimumHeight(2000);
                                       return tall.data();
                                   }},
                    .scrolledStates = ScreenFrame::Params::ScrolledStates{{16, 12, 16, 24}, fill}});
        frame->states()->showLoading();
        page.resize(420, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QApplication::processEvents();
        ListHost* host = frame->listHost();
        auto* scroll =
            qobject_cast<QScrollArea*>(host->parentWidget()->parentWidget()->parentWidget());
        QVERIFY(scroll);
        QVERIFY(frame->scaffold()->isAncestorOf(scroll));
        QWidget* viewport = scroll->viewport();
        const QRect shown(host->mapTo(viewport, QPoint(0, 0)), host->size());
        QCOMPARE(shown.topLeft(), QPoint(16, 12));
        QCOMPARE(shown.width(), viewport->width() - 32);
        if (fill) {
            QCOMPARE(shown.bottom(), viewport->height() - 24 - 1);
        } else {
            QCOMPARE(shown.height(), host->sizeHint().height());
            QVERIFY(shown.bottom() < viewport->height() - 200);
        }
        frame->states()->showContent();
        QApplication::processEvents();
        QVERIFY(tall && tall->isVisible());
        QVERIFY(scroll->verticalScrollBar()->maximum() >= 2000 + 36 - viewport->height());
    }

    // A page whose set of actions follows its data replaces them on the frame it has: the bar
    // is built anew from them around the same states, after the frame's own refresh action.
    void actionsReplacedOnTheFrame()
    {
        QWidget page;
        QStringList pressed;
        const auto action = [&pressed](const QString& name) {
            return ScreenAction{.icon = AppIcons::refreshCw,
                                .accessibleName = name,
                                .onPressed = [&pressed, name] { pressed.append(name); },
                                .objectName = name};
        };
        ScreenFrame* frame = ScreenFrame::install(
            &page, {.title = QStringLiteral("Dossier"),
                    .actions = {action(QStringLiteral("reload"))},
                    .states = {.content = [] { return new QLabel(QStringLiteral("One row")); }},
                    .onRefresh = []() -> QCoro::Task<void> { co_return; },
                    .refreshAction = true});
        frame->states()->showContent();
        page.resize(420, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        AppScaffold* scaffold = frame->scaffold();
        QWidget* shown = frame->states()->current();
        const auto names = [frame] {
            QStringList list;
            for (TopBarIconButton* button : frame->actionButtons()) {
                list.append(button->objectName());
            }
            return list;
        };
        QCOMPARE(names(), (QStringList{QStringLiteral("screenRefresh"), QStringLiteral("reload")}));
        frame->setActions({action(QStringLiteral("download")), action(QStringLiteral("reload"))});
        QApplication::processEvents();
        QCOMPARE(frame->scaffold(), scaffold);
        QCOMPARE(frame->states()->current(), shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(scaffold->params().actions.size(), 3);
        QCOMPARE(names(), (QStringList{QStringLiteral("screenRefresh"), QStringLiteral("download"),
                                       QStringLiteral("reload")}));
        for (TopBarIconButton* button : frame->actionButtons()) {
            QVERIFY(button->isVisible());
        }
        frame->actionButtons().at(1)->click();
        QCOMPARE(pressed, QStringList{QStringLiteral("download")});
        frame->setActions({action(QStringLiteral("reload"))});
        QApplication::processEvents();
        QCOMPARE(names(), (QStringList{QStringLiteral("screenRefresh"), QStringLiteral("reload")}));
    }

    void actionsRunWithThePageAsContext()
    {
        auto page = std::make_unique<StubPage>();
        const QList<PageChrome::ActionFactory>& factories =
            page->frame()->scaffold()->params().actions;
        QCOMPARE(factories.size(), 1);
        // A bar outside the page (the shell's) builds the button.
        QWidget bar;
        auto* button = qobject_cast<TopBarIconButton*>(factories.first()(&bar));
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), QStringLiteral("Refresh members"));
        QCOMPARE(button->toolTip(), QStringLiteral("Refresh"));
        QCOMPARE(button->objectName(), QStringLiteral("refreshAction"));
        QVERIFY(!button->isEnabled());
        page->controller.set(StubController::Phase::content);
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(page->refreshes, 1);

        // Once the page is gone, a press on the bar's button reaches nothing.
        page.reset();
        button->click();
    }

    // A tooltip that follows the page's state is read when a bar builds the button (the bar is
    // built anew when the window crosses the wide layout's edge) and on every refresh.
    void currentTooltipFollowsThePage()
    {
        QWidget page;
        QString day = QStringLiteral("All Dates");
        ScreenFrame* frame = ScreenFrame::install(
            &page, {.title = QStringLiteral("Feed"),
                    .actions = {{.icon = AppIcons::calendar,
                                 .tooltip = QStringLiteral("Choose a day"),
                                 .accessibleName = QStringLiteral("Choose a day"),
                                 .onPressed = [] {},
                                 .currentTooltip = [&day] { return day; }}}});
        const PageChrome::ActionFactory factory = frame->scaffold()->params().actions.first();
        QWidget bar;
        auto* first = qobject_cast<TopBarIconButton*>(factory(&bar));
        QVERIFY(first);
        QCOMPARE(first->toolTip(), QStringLiteral("All Dates"));
        QCOMPARE(first->accessibleName(), QStringLiteral("Choose a day"));
        day = QStringLiteral("03/04/2026");
        frame->refreshActions();
        QCOMPARE(first->toolTip(), QStringLiteral("03/04/2026"));
        auto* rebuilt = qobject_cast<TopBarIconButton*>(factory(&bar));
        QVERIFY(rebuilt);
        QCOMPARE(rebuilt->toolTip(), QStringLiteral("03/04/2026"));
    }

    // A toggle's icon and name follow the page's state on every refresh and on every bar built
    // anew; a menu's handler is given the button it opens under.
    void togglesAndMenusFollowThePage()
    {
        QWidget page;
        bool grid = false;
        QList<QWidget*> anchors;
        ScreenFrame* frame = ScreenFrame::install(
            &page,
            {.title = QStringLiteral("Tasks"),
             .actions = {
                 {.icon = AppIcons::list,
                  .accessibleName = QStringLiteral("Switch to board"),
                  .onPressed = [&grid] { grid = !grid; },
                  .currentIcon = [&grid] { return grid ? AppIcons::list : AppIcons::layoutGrid; },
                  .currentName =
                      [&grid] {
                          return grid ? QStringLiteral("Switch to list")
                                      : QStringLiteral("Switch to board");
                      }},
                 {.icon = AppIcons::moreHorizontal,
                  .accessibleName = QStringLiteral("More"),
                  .onPressed = [] { QFAIL("the anchored handler runs instead"); },
                  .onPressedAt = [&anchors](QWidget* button) { anchors.append(button); }}}});
        const QList<PageChrome::ActionFactory> factories = frame->scaffold()->params().actions;
        QWidget bar;
        auto* toggle = qobject_cast<TopBarIconButton*>(factories.at(0)(&bar));
        auto* more = qobject_cast<TopBarIconButton*>(factories.at(1)(&bar));
        QVERIFY(toggle && more);
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Switch to board"));
        QCOMPARE(toggle->toolTip(), QStringLiteral("Switch to board"));
        QVERIFY(toggle->appIcon() == AppIcons::layoutGrid);
        toggle->click();
        QVERIFY(grid);
        // The name follows only once the page says its state changed.
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Switch to board"));
        frame->refreshActions();
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Switch to list"));
        QCOMPARE(toggle->toolTip(), QStringLiteral("Switch to list"));
        QVERIFY(toggle->appIcon() == AppIcons::list);
        auto* rebuilt = qobject_cast<TopBarIconButton*>(factories.at(0)(&bar));
        QVERIFY(rebuilt);
        QCOMPARE(rebuilt->accessibleName(), QStringLiteral("Switch to list"));
        more->click();
        QCOMPARE(anchors, QList<QWidget*>{more});
    }

    // A button built with a context (the page owning the handler's state) reaches nothing once
    // the context is gone, in a bar of the frame's or in a part the page builds itself.
    void buttonsWithAContextOutliveIt()
    {
        auto context = std::make_unique<QObject>();
        int pressed = 0;
        QWidget holder;
        auto* plain = new TopBarIconButton(
            AppIcons::close, QStringLiteral("Remove"), context.get(), [&pressed] { ++pressed; },
            &holder);
        auto* barred = ScreenFrame::actionButton({.icon = AppIcons::plus,
                                                  .tooltip = QStringLiteral("Add"),
                                                  .accessibleName = QStringLiteral("Add a row"),
                                                  .onPressed = [&pressed] { pressed += 10; },
                                                  .objectName = QStringLiteral("addRow")},
                                                 context.get(), &holder);
        QCOMPARE(plain->accessibleName(), QStringLiteral("Remove"));
        QCOMPARE(barred->objectName(), QStringLiteral("addRow"));
        QCOMPARE(barred->toolTip(), QStringLiteral("Add"));
        QCOMPARE(barred->accessibleName(), QStringLiteral("Add a row"));
        plain->click();
        barred->click();
        QCOMPARE(pressed, 11);
        context.reset();
        plain->click();
        barred->click();
        QCOMPARE(pressed, 11);

        // A menu's button is given to its handler, while its context lives.
        auto menuOwner = std::make_unique<QObject>();
        QList<QWidget*> anchors;
        auto* menu = TopBarIconButton::opening(
            AppIcons::moreHorizontal, QStringLiteral("More"), menuOwner.get(),
            [&anchors](QWidget* button) { anchors.append(button); }, &holder);
        menu->click();
        QCOMPARE(anchors, QList<QWidget*>{menu});
        menuOwner.reset();
        menu->click();
        QCOMPARE(anchors.size(), 1);

        // A handler that deletes its own button is safe.
        QObject owner;
        QPointer<TopBarIconButton> self;
        self = new TopBarIconButton(
            AppIcons::trash2, QStringLiteral("Delete"), &owner, [&self] { delete self.data(); },
            &holder);
        self->click();
        QVERIFY(!self);
    }

    void phaseRebuiltUnderFocusKeepsIt_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("byKeyboard");
        const QStringList none;
        QTest::newRow("the control of the same name in the new phase")
            << QStringList{"search", "edit-name"} << "edit-name"
            << QStringList{"search", "edit-name"} << "edit-name" << true;
        QTest::newRow("its control gone: the first control of the new phase")
            << QStringList{"retry"} << "retry" << QStringList{"edit-bio", "save"} << "edit-bio"
            << true;
        QTest::newRow("a phase without controls: the host, not the caption")
            << QStringList{"retry"} << "retry" << none << "host" << true;
        QTest::newRow("focus outside the page is left alone")
            << QStringList{"retry"} << "caption" << QStringList{"save"} << "caption" << true;
        QTest::newRow("by a press, its control there again: that control")
            << QStringList{"retry"} << "retry" << QStringList{"retry"} << "retry" << false;
        QTest::newRow("by a press, its control gone: the host, not the caption or a ring")
            << QStringList{"retry"} << "retry" << QStringList{"edit-bio", "save"} << "host"
            << false;
    }

    void phaseRebuiltUnderFocusKeepsIt()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, focused);
        QFETCH(QStringList, after);
        QFETCH(QString, expected);
        QFETCH(bool, byKeyboard);
        QStringList next = before;
        FocusStage stage({.content = [&next] { return controls(next); }});
        stage.states->showContent();
        stage.window.show();
        QApplication::setActiveWindow(&stage.window);
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        QWidget* start = focused == QLatin1String("caption")
                             ? static_cast<QWidget*>(stage.caption)
                             : stage.states->current()->findChild<QWidget*>(focused);
        QVERIFY(start);
        start->setFocus(byKeyboard ? Qt::TabFocusReason : Qt::MouseFocusReason);
        // As Tab leaves it: the window is in the keyboard's focus mode.
        stage.window.setAttribute(Qt::WA_KeyboardFocusChange, byKeyboard);
        QTRY_COMPARE(QApplication::focusWidget(), start);

        next = after;
        stage.states->showContent(true);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
        if (expected != QLatin1String("caption") && expected != QLatin1String("host")) {
            QVERIFY(stage.states->current()->isAncestorOf(QApplication::focusWidget()));
        }
    }

    void pullToRefreshReachesEveryPhase_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::newRow("over the error card") << "error";
        QTest::newRow("over the empty card") << "empty";
        QTest::newRow("over the list, by its own gesture") << "list";
    }

    void pullToRefreshReachesEveryPhase()
    {
        QFETCH(QString, phase);
        RefreshGate gate;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* host = new ListHost({.content = [] {
            auto* list = new LazyListView;
            list->setRowBuilder([](int) { return new QWidget; });
            list->setRowCount(3);
            return list;
        }});
        column->addWidget(host);
        host->setOnRefresh([&gate]() -> QCoro::Task<void> {
            ++gate.started;
            co_await qCoro(&gate, &RefreshGate::released);
        });
        window.resize(400, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (phase == QLatin1String("error")) {
            host->states()->showError(QStringLiteral("Failed to load"), [] {});
        } else if (phase == QLatin1String("empty")) {
            host->states()->showEmpty();
        } else {
            host->states()->showContent();
        }
        QWidget* under = host->states()->current();
        if (auto* list = qobject_cast<LazyListView*>(under)) {
            under = list->viewport();
        } else if (QWidget* label = under->findChild<QLabel*>()) {
            under = label;
        }
        wheelUp(under, 1);
        QCOMPARE(gate.started, 0);
        wheelUp(under, 2);
        QCOMPARE(gate.started, 1);
        QVERIFY(host->isRefreshing());
        // No second refresh while one runs, from a pull or from the top bar.
        wheelUp(under, 4);
        host->refresh();
        QCOMPARE(gate.started, 1);
        gate.release();
        QTRY_VERIFY(!host->isRefreshing());
        // The same flick goes on after its refresh has ended: it refreshes once, not again.
        wheelUp(under, 4);
        QCOMPARE(gate.started, 1);
        host->refresh();
        QCOMPARE(gate.started, 2);
        gate.release();
        QTRY_VERIFY(!host->isRefreshing());
        // After a pause the wheel pulls anew.
        QTest::qWait(500);
        wheelUp(under, 3);
        QCOMPARE(gate.started, 3);
        gate.release();
    }

    // In a frame whose body scrolls as a whole, a wheel step upward scrolls the body back up
    // while it is below its top, and pulls only at the top.
    void scrollableBodyPullsOnlyAtItsTop()
    {
        int started = 0;
        QWidget page;
        ScreenFrame* frame =
            ScreenFrame::install(&page, {.title = QStringLiteral("Member"),
                                         .scrollable = true,
                                         .states = {.content =
                                                        [] {
                                                            auto* tall =
                                                                new QLabel(QStringLiteral("Tall"));
                                                            tall->setMinimumHeight(3000);
                                                            return tall;
                                                        }},
                                         .onRefresh = [&started]() -> QCoro::Task<void> {
                                             ++started;
                                             co_return;
                                         }});
        frame->states()->showContent();
        page.resize(500, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QAbstractScrollArea* body = nullptr;
        for (QWidget* up = frame->listHost()->parentWidget(); up && !body;
             up = up->parentWidget()) {
            body = qobject_cast<QAbstractScrollArea*>(up);
        }
        QVERIFY(body);
        QScrollBar* bar = body->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 1000);
        bar->setValue(900);
        auto* label = frame->states()->current();
        wheelUp(label, 4);
        QCOMPARE(started, 0);
        QVERIFY(bar->value() < 900);
        bar->setValue(0);
        wheelUp(label, 4);
        QCOMPARE(started, 1);
    }

    // A frame built in a window that is wide already still gives its body the height below the
    // bar (the scaffold reads the body's policy when it lays it out).
    void bodyFillsTheHeightWhenBuiltWide()
    {
        QWidget page;
        page.resize(1400, 900);
        ScreenFrame* frame = ScreenFrame::install(
            &page, {.title = QStringLiteral("Posts"),
                    .states = {.content = [] { return new QLabel(QStringLiteral("One post")); }}});
        frame->states()->showContent();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(frame->scaffold()->isExpandedLayout());
        QTRY_VERIFY(frame->listHost()->height() > page.height() * 3 / 4);
    }

    // A page of content alone (a form) has its body stand as the scaffold's body: no list host
    // and no phases come between them, the body keeps its own size policy, the bar keeps the
    // page's actions, and a multi-line field of the body is as high on the first frame as once
    // everything has settled.
    void plainBodyStandsWithoutPhases()
    {
        int previews = 0;
        auto page = std::make_unique<QWidget>();
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->addWidget(new QLabel(QStringLiteral("Template details")));
        auto* field = new ElegantTextField;
        field->setHintText(QStringLiteral("Hello {{1}}, your order {{2}} is confirmed."));
        field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
        field->setMinLines(3);
        field->setMaxLines(5);
        field->setValidator([](const QString& text) {
            return text.isEmpty() ? QStringLiteral("Please add body text") : QString();
        });
        auto* inner = new QWidget;
        auto* section = new QVBoxLayout(inner);
        auto* line = new QLabel(QStringLiteral("A short note shown below the body"));
        line->setWordWrap(true);
        section->addWidget(line);
        section->addWidget(field);
        column->addWidget(new FormCard(inner));
        // The form runs on below the window's bottom edge, its height following its width.
        for (int i = 0; i < 24; ++i) {
            auto* note = new QLabel(QStringLiteral("A short note shown below the body, one that "
                                                   "wraps onto a second line in a narrow column."));
            note->setWordWrap(true);
            column->addWidget(new FormCard(note));
        }
        column->addStretch(1);
        ScreenFrame* frame = ScreenFrame::install(
            page.get(), {.title = QStringLiteral("New template"),
                         .showBack = true,
                         .maxContentWidth = 760,
                         .scrollable = true,
                         .actions = {{.icon = AppIcons::eye,
                                      .tooltip = QStringLiteral("Preview"),
                                      .accessibleName = QStringLiteral("Preview template"),
                                      .onPressed = [&previews] { ++previews; }}},
                         .plainBody = body});
        QVERIFY(!frame->states());
        QVERIFY(!frame->listHost());
        QVERIFY(!page->findChild<PageStates*>());
        QVERIFY(!page->findChild<ListHost*>());
        QVERIFY(frame->scaffold()->isAncestorOf(body));
        QCOMPARE(body->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);

        // The window owns the page from here on.
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page.release(), QSize(1000, 900)));
        QVERIFY(host);
        const int firstHeight = field->height();
        QCOMPARE(firstHeight, field->sizeHint().height());
        for (int turn = 0; turn < 5; ++turn) {
            QApplication::processEvents();
        }
        QCOMPARE(field->height(), firstHeight);

        QWidget bar;
        auto* button =
            qobject_cast<TopBarIconButton*>(frame->scaffold()->params().actions.first()(&bar));
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), QStringLiteral("Preview template"));
        QCOMPARE(button->toolTip(), QStringLiteral("Preview"));
        button->click();
        QCOMPARE(previews, 1);
        // No phases to show: a refresh only reads the actions again.
        frame->refresh();
        QVERIFY(body->isVisible());
    }

    void refreshActionFollowsTheRefresh()
    {
        RefreshGate gate;
        QWidget page;
        ScreenFrame* frame =
            ScreenFrame::install(&page, {.title = QStringLiteral("Reports"),
                                         .states = {.content = [] { return new QWidget; }},
                                         .onRefresh = [&gate]() -> QCoro::Task<void> {
                                             ++gate.started;
                                             co_await qCoro(&gate, &RefreshGate::released);
                                         },
                                         .refreshAction = true});
        QWidget bar;
        auto* button =
            qobject_cast<TopBarIconButton*>(frame->scaffold()->params().actions.first()(&bar));
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), QStringLiteral("Refresh"));
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(gate.started, 1);
        QVERIFY(!button->isEnabled());
        gate.release();
        QTRY_VERIFY(button->isEnabled());
    }

    void keptContentLivesThroughOtherPhases()
    {
        int builds = 0;
        int empties = 0;
        PageStates states({.empty =
                               [&empties] {
                                   ++empties;
                                   return new QWidget;
                               },
                           .content =
                               [&builds] {
                                   ++builds;
                                   return new QWidget;
                               },
                           .keepContent = true});
        states.show();
        states.showContent();
        QPointer<QWidget> table = states.current();
        states.showLoading();
        QVERIFY(table && table->isHidden());
        states.showContent();
        // The same widget, as it was: a page fills its rows in place.
        QCOMPARE(states.current(), table.data());
        QVERIFY(table->isVisible());
        QCOMPARE(builds, 1);
        states.showContent(true);
        QCOMPARE(builds, 2);
        QTRY_VERIFY(!table);

        states.showEmpty();
        states.showEmpty();
        QCOMPARE(empties, 1);
        // A changed text builds the empty phase anew.
        states.showEmpty(true);
        QCOMPARE(empties, 2);
    }

    void stateCardLeavesOutWhatItIsNotGiven()
    {
        int runs = 0;
        StateCard card({.icon = AppIcons::circleExclamationPoint,
                        .title = QStringLiteral("Failed to load team members"),
                        .actionLabel = QStringLiteral("Try Again"),
                        .action = [&runs] { ++runs; }},
                       StateCardStyles::pageError);
        QVERIFY(card.findChild<QWidget*>(QStringLiteral("stateCardTitle")));
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("stateCardMessage")));
        QVERIFY(card.actionButton());
        QCOMPARE(card.actionButton()->accessibleName(), QStringLiteral("Try Again"));
        QTest::mouseClick(card.actionButton(), Qt::LeftButton);
        QCOMPARE(runs, 1);
        StateCard bare(
            {.title = QStringLiteral("Nothing yet"), .actionLabel = QStringLiteral("Go")},
            StateCardStyles::pageError);
        QVERIFY(!bare.actionButton());
    }

    // A carded card that spans the band stands across the whole width inside the body's margins;
    // its text action is drawn in the style's own colour, not the accent.
    void stateCardSpansTheBandWithItsOwnActionColour()
    {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* card = new StateCard({.icon = AppIcons::refreshCw,
                                    .title = QStringLiteral("I couldn't load this right now."),
                                    .message = QStringLiteral("The connection dropped."),
                                    .actionLabel = QStringLiteral("Try again"),
                                    .action = [] {}},
                                   StateCardStyles::layoutMessage);
        layout->addWidget(card);
        layout->addStretch(1);
        host.resize(900, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* surface = card->findChild<ElegantCard*>();
        QVERIFY(surface);
        QCOMPARE(surface->mapTo(&host, QPoint(0, 0)).x(), 0);
        QCOMPARE(surface->width(), host.width());

        QWidget* action = card->actionButton();
        QVERIFY(qobject_cast<TextActionButton*>(action));
        // No focus ring (in the accent) over the label.
        action->clearFocus();
        const QImage painted = PaintedInk::painted(&host, Qt::white);
        const QRect box(action->mapTo(&host, QPoint(0, 0)), action->size());
        const KeldTokens& tokens = AppTheme::tokens(card);
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
                   std::abs(a.blue() - b.blue()) < 24;
        };
        int primary = 0;
        int accent = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = painted.pixelColor(x, y);
                primary += near(c, tokens.txtPrimary) ? 1 : 0;
                accent += near(c, tokens.accent) ? 1 : 0;
            }
        }
        QVERIFY2(primary > 10, qPrintable(QString::number(primary)));
        QCOMPARE(accent, 0);
    }

    void cardedStateCardStandsInACard_data()
    {
        QTest::addColumn<bool>("fills");
        QTest::newRow("as wide as its content") << false;
        QTest::newRow("across the band") << true;
    }
    void cardedStateCardStandsInACard()
    {
        QFETCH(bool, fills);
        const StateCardStyle& style =
            fills ? StateCardStyles::goalsNotice : StateCardStyles::scheduledError;
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* extra = new QPushButton(QStringLiteral("Browse"));
        auto* card = new StateCard({.icon = AppIcons::triangleExclamationPoint,
                                    .title = QStringLiteral("I couldn't load your check-ins"),
                                    .message = QStringLiteral("upstream 502"),
                                    .actionLabel = QStringLiteral("Try again"),
                                    .action = [] {},
                                    .buttons = {extra}},
                                   style);
        layout->addWidget(card);
        host.resize(1000, 500);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(extra->isVisibleTo(card));
        auto* surface = card->findChild<ElegantCard*>();
        QVERIFY(surface);
        const QRect box(surface->mapTo(&host, QPoint(0, 0)), surface->size());
        // At most as wide as the style allows, centred, at the top of the body's margins.
        QVERIFY(box.width() <= int(style.cardMaxWidth));
        QVERIFY(std::abs(box.center().x() - host.width() / 2) <= 1);
        QCOMPARE(box.top(), int(style.bodyMargins.top()));
        if (fills) {
            QCOMPARE(box.width(), int(style.cardMaxWidth));
        }
        // The card's surface is painted inside its box and the body's ground around it.
        const QColor ground(Qt::magenta);
        const QImage painted = PaintedInk::painted(&host, ground);
        const QColor cardFill = AppTheme::tokens(card).bgCard;
        QCOMPARE(painted.pixelColor(box.left() + 4, box.center().y()).rgb(), cardFill.rgb());
        QCOMPARE(painted.pixelColor(box.left() - 8, box.center().y()).rgb(), ground.rgb());
        // The mark is drawn in the style's role.
        const QColor mark = roleColor(AppTheme::tokens(card), style.icon);
        auto* icon = card->findChild<LineIconView*>();
        QVERIFY(icon);
        const QRect iconBox(icon->mapTo(&host, QPoint(0, 0)), icon->size());
        bool markInk = false;
        for (int y = iconBox.top(); y <= iconBox.bottom() && !markInk; ++y) {
            for (int x = iconBox.left(); x <= iconBox.right() && !markInk; ++x) {
                const QColor c = painted.pixelColor(x, y);
                markInk = std::abs(c.red() - mark.red()) < 12 &&
                          std::abs(c.green() - mark.green()) < 12 &&
                          std::abs(c.blue() - mark.blue()) < 12;
            }
        }
        QVERIFY(markInk);
    }

    // A card whose action stands beside the texts: the texts at the left, one above the other,
    // the button right of them and centred on their height, at the style's height; the card's
    // edge is drawn nearer the style's accent than a card without one draws it.
    void actionBesideStandsRightOfTheTexts()
    {
        StateCardStyle plain = StateCardStyles::subjectsError;
        plain.cardAccent = nullptr;
        int nearest[2] = {0, 0};
        for (int accented = 0; accented < 2; ++accented) {
            const StateCardStyle& style = accented ? StateCardStyles::subjectsError : plain;
            QWidget host;
            auto* layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* card = new StateCard({.title = QStringLiteral("I had trouble loading this"),
                                        .message = QStringLiteral("upstream 502"),
                                        .actionLabel = QStringLiteral("Retry"),
                                        .action = [] {}},
                                       style);
            layout->addWidget(card);
            host.resize(800, 400);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            const auto boxOf = [&host](const QWidget* w) {
                return QRect(w->mapTo(&host, QPoint(0, 0)), w->size());
            };
            auto* surface = card->findChild<ElegantCard*>();
            QVERIFY(surface);
            const QRect box = boxOf(surface);
            const QRect title = boxOf(card->findChild<QWidget*>(QStringLiteral("stateCardTitle")));
            const QRect message =
                boxOf(card->findChild<QWidget*>(QStringLiteral("stateCardMessage")));
            QVERIFY(card->actionButton());
            const QRect action = boxOf(card->actionButton());
            QCOMPARE(title.left(), message.left());
            QCOMPARE(message.top() - title.bottom() - 1, int(style.spacing));
            QCOMPARE(action.left() - message.right() - 1, int(style.besideSpacing));
            QCOMPARE(action.height(), int(style.actionHeight));
            QVERIFY(std::abs(action.center().y() - (title.top() + message.bottom()) / 2) <= 1);
            QVERIFY(action.right() < box.right() && box.right() - action.right() < 40);
            const QImage painted = PaintedInk::painted(&host, Qt::white);
            const QColor accent = AppTheme::tokens(card).accent;
            nearest[accented] = 255 * 3;
            for (int x = box.left(); x <= box.left() + 2; ++x) {
                const QColor c = painted.pixelColor(x, box.center().y());
                nearest[accented] =
                    std::min(nearest[accented], std::abs(c.red() - accent.red()) +
                                                    std::abs(c.green() - accent.green()) +
                                                    std::abs(c.blue() - accent.blue()));
            }
        }
        QVERIFY2(nearest[1] + 20 < nearest[0],
                 qPrintable(QStringLiteral("%1 against %2").arg(nearest[1]).arg(nearest[0])));
    }

    // A record with a card accent edges the card of cardedStateCard() in that colour; the same
    // card without one has no edge. The card is what the page lays out: its shadow falls on the
    // page below it.
    void accentedStateCardEdgesItsCard()
    {
        const auto paint = [](const StateCardStyle& style, QRect& box) {
            QWidget host;
            auto* layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 0, 0, 0);
            ElegantCard* card = cardedStateCard({.title = QStringLiteral("I couldn't load this"),
                                                 .message = QStringLiteral("Please try again.")},
                                                style);
            layout->addWidget(card);
            layout->addStretch(1);
            host.resize(600, 300);
            host.show();
            if (!QTest::qWaitForWindowExposed(&host)) {
                return QImage();
            }
            box = QRect(card->mapTo(&host, QPoint(0, 0)), card->size());
            return PaintedInk::painted(&host, QColor(Qt::magenta));
        };
        QRect plainBox;
        QRect accentBox;
        const QImage plain = paint(StateCardStyles::connectionSettingsEmpty, plainBox);
        const QImage accented = paint(StateCardStyles::connectionSettingsError, accentBox);
        QVERIFY(!plain.isNull() && !accented.isNull());
        QCOMPARE(accentBox, plainBox);
        QCOMPARE(plainBox.width(), 600);
        QWidget probe;
        const QColor accent = AppTheme::tokens(&probe).accent;
        const QColor fill = AppTheme::tokens(&probe).bgCard;
        const int y = plainBox.center().y();
        QCOMPARE(plain.pixelColor(plainBox.left() + 6, y).rgb(), fill.rgb());
        QCOMPARE(accented.pixelColor(accentBox.left() + 6, y).rgb(), fill.rgb());
        const auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue());
        };
        const QColor edge = accented.pixelColor(accentBox.left(), y);
        const QColor noEdge = plain.pixelColor(plainBox.left(), y);
        QVERIFY(edge != noEdge);
        QVERIFY2(distance(edge, accent) < distance(noEdge, accent),
                 qPrintable(edge.name() + QStringLiteral(" vs ") + noEdge.name()));
        // The shadow under the card is painted, not cut off at the card's edge.
        const QColor ground(Qt::magenta);
        QVERIFY(plain.pixelColor(plainBox.center().x(), plainBox.bottom() + 2).rgb() !=
                ground.rgb());
    }

    // A carded state card's accent edge is read where the card stands and when it paints: in a
    // page of the dark theme it is the dark accent, and it follows the page when its theme changes
    // after the card was built. The reference is the same card given that theme's accent by hand.
    void cardedStateCardAccentFollowsItsPage()
    {
        // The success green differs between the themes; the brand accent may not.
        const StateCardStyle& style = StateCardStyles::planSuccess;
        QVERIFY(style.cardAccent != nullptr);
        const auto grabOf = [&style](bool dark, bool switched, bool reference) {
            QWidget host;
            Gallery::applyLook(&host, switched ? !dark : dark, 1.0);
            auto* layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 0, 0, 0);
            ElegantCard* card = cardedStateCard({.title = QStringLiteral("I couldn't load this"),
                                                 .message = QStringLiteral("Please try again.")},
                                                style);
            layout->addWidget(card);
            layout->addStretch(1);
            host.resize(600, 300);
            host.show();
            if (!QTest::qWaitForWindowExposed(&host)) {
                return QImage();
            }
            if (switched) {
                Gallery::applyLook(&host, dark, 1.0);
            }
            if (reference) {
                card->setAccent(roleColor(AppTheme::tokens(&host), style.cardAccent));
            }
            return card->grab().toImage();
        };
        for (const bool dark : {false, true}) {
            for (const bool switched : {false, true}) {
                const QImage painted = grabOf(dark, switched, false);
                QVERIFY(!painted.isNull());
                QCOMPARE(painted, grabOf(dark, switched, true));
            }
        }
    }

    // A card whose icon stands beside its texts paints the mark at the left of the title, from
    // the texts' top, the gap of its record away; the texts keep their own spacing.
    void stateCardIconStandsBesideItsTexts()
    {
        const StateCardStyle& style = StateCardStyles::setupPrerequisite;
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* card = new StateCard({.icon = AppIcons::lock,
                                    .title = QStringLiteral("An API key with the right access"),
                                    .message = QStringLiteral("Made in the store's console.")},
                                   style);
        layout->addWidget(card);
        layout->addStretch(1);
        host.resize(600, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* title = card->findChild<QWidget*>(QStringLiteral("stateCardTitle"));
        auto* message = card->findChild<QWidget*>(QStringLiteral("stateCardMessage"));
        QVERIFY(title && message);
        const QRect titleBox(title->mapTo(&host, QPoint(0, 0)), title->size());
        const QRect messageBox(message->mapTo(&host, QPoint(0, 0)), message->size());
        QCOMPARE(messageBox.top() - titleBox.bottom() - 1, int(style.spacing));
        QCOMPARE(messageBox.left(), titleBox.left());
        const QImage painted = PaintedInk::painted(&host, QColor(Qt::magenta));
        const QColor mark = roleColor(AppTheme::tokens(card), style.icon);
        QRect ink;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const QColor c = painted.pixelColor(x, y);
                if (std::abs(c.red() - mark.red()) < 12 &&
                    std::abs(c.green() - mark.green()) < 12 &&
                    std::abs(c.blue() - mark.blue()) < 12) {
                    ink = ink.united(QRect(x, y, 1, 1));
                }
            }
        }
        QVERIFY(!ink.isEmpty());
        // Left of the texts, by at least the gap, and within the height of the title's line.
        QVERIFY2(ink.right() < titleBox.left() - int(style.iconGap) + 1,
                 qPrintable(QStringLiteral("mark ends at %1, title starts at %2")
                                .arg(ink.right())
                                .arg(titleBox.left())));
        QVERIFY(ink.top() >= titleBox.top());
        QVERIFY(ink.top() < titleBox.top() + int(style.iconSize) / 2);
    }

    // A tap-block card stands its parts top-down in a tap block inside the style's body margins
    // (fixed), padded by its margins (with the zoom): the mark centred, the room under it, the
    // texts. The block has no fill of its own, is drawn with its hover wash, is named by the title
    // and runs the content's tap; without a tap it is inert.
    void tapBlockStateCardRunsItsTap_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("tappable");
        QTest::newRow("at 100 %, with a tap") << 1.0 << true;
        QTest::newRow("at 150 %: the padding follows, the room around does not") << 1.5 << true;
        QTest::newRow("without a tap the block takes no input") << 1.0 << false;
    }
    void tapBlockStateCardRunsItsTap()
    {
        QFETCH(double, zoom);
        QFETCH(bool, tappable);
        const StateCardStyle& style = StateCardStyles::homeEmpty;
        QWidget host;
        ZoomScope::setFactor(&host, zoom);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        int taps = 0;
        StateCardContent content{.icon = AppIcons::lightbulb,
                                 .title = QStringLiteral("Nothing on your radar yet."),
                                 .message = QStringLiteral("Tell me what you're chasing.")};
        if (tappable) {
            content.onTap = [&taps] { ++taps; };
        }
        auto* card = new StateCard(content, style);
        layout->addWidget(card);
        layout->addStretch(1);
        host.resize(420, 600);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const auto boxOf = [&host](const QWidget* w) {
            return QRect(w->mapTo(&host, QPoint(0, 0)), w->size());
        };
        InkTapSurface* block = card->tapBlock();
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("stateCardBlock"));
        QCOMPARE(block->accessibleName(), content.title);
        QCOMPARE(block->isTappable(), tappable);
        const QRect box = boxOf(block);
        QCOMPARE(box.left(), 24);
        QCOMPARE(box.top(), 32);
        QCOMPARE(host.width() - box.right() - 1, 24);
        auto* mark = card->findChild<LineIconView*>();
        auto* title = card->findChild<QWidget*>(QStringLiteral("stateCardTitle"));
        auto* message = card->findChild<QWidget*>(QStringLiteral("stateCardMessage"));
        QVERIFY(mark && title && message);
        QCOMPARE(boxOf(mark).top() - box.top(), qRound(16 * zoom));
        QVERIFY(std::abs(boxOf(mark).center().x() - box.center().x()) <= 1);
        QCOMPARE(boxOf(title).top() - boxOf(mark).bottom() - 1, 16);
        QCOMPARE(boxOf(message).top() - boxOf(title).bottom() - 1, 10);
        QCOMPARE(boxOf(title).left() - box.left(), qRound(16 * zoom));

        // A corner of the block inside its rounding, where no text stands.
        const QPoint corner(box.left() + 20, box.bottom() - 4);
        const QColor ground(Qt::white);
        QCOMPARE(PaintedInk::painted(&host, ground).pixelColor(corner).rgb(), ground.rgb());
        block->setHoveredForTest(true);
        const QImage hovered = PaintedInk::painted(&host, ground);
        QCOMPARE(hovered.pixelColor(corner).rgb() != ground.rgb(), tappable);
        QCOMPARE(hovered.pixelColor(box.left() - 4, corner.y()).rgb(), ground.rgb());

        QTest::mouseClick(block, Qt::LeftButton, {}, corner - box.topLeft());
        QCOMPARE(taps, tappable ? 1 : 0);
        ZoomScope::clear(&host);
    }

    void errorStateCardShowsTheFailure()
    {
        PageStates::Builders builders;
        builders.error =
            errorStateCard({.icon = AppIcons::circleExclamationPoint,
                            .title = QStringLiteral("Failed to load list")},
                           StateCardStyles::listLoadError, QStringLiteral("listError"));
        PageStates states(builders);
        int retries = 0;
        states.showError(QStringLiteral("upstream 502"), [&retries] { ++retries; });
        auto* card = qobject_cast<StateCard*>(states.current());
        QVERIFY(card);
        QCOMPARE(card->objectName(), QStringLiteral("listError"));
        // The card offers no retry, even with one at hand.
        QVERIFY(!card->actionButton());
        auto* message = card->findChild<StyledTextLabel*>(QStringLiteral("stateCardMessage"));
        QVERIFY(message);
        QCOMPARE(message->text(), QStringLiteral("upstream 502"));
        // It paints as the card built by hand from the same content and record.
        StateCard expected({.icon = AppIcons::circleExclamationPoint,
                            .title = QStringLiteral("Failed to load list"),
                            .message = QStringLiteral("upstream 502")},
                           StateCardStyles::listLoadError);
        states.resize(600, 400);
        expected.resize(600, 400);
        states.show();
        expected.show();
        QVERIFY(QTest::qWaitForWindowExposed(&states));
        QVERIFY(QTest::qWaitForWindowExposed(&expected));
        const QImage shown = PaintedInk::painted(card);
        QCOMPARE(card->size(), expected.size());
        QCOMPARE(shown, PaintedInk::painted(&expected));
        QCOMPARE(retries, 0);
    }

    // A retrying error card says the failure as the page tells it and retries from its action.
    void retryStateCardRetriesWithThePagesWords()
    {
        PageStates::Builders builders;
        builders.error = retryStateCard(
            {.icon = AppIcons::circleExclamationPoint, .actionLabel = QStringLiteral("Try Again")},
            StateCardStyles::supporterError,
            [](const QString& message) { return QStringLiteral("Told: ") + message; });
        PageStates states(builders);
        int retries = 0;
        states.showError(QStringLiteral("upstream 502"), [&retries] { ++retries; });
        auto* card = qobject_cast<StateCard*>(states.current());
        QVERIFY(card);
        auto* message = card->findChild<StyledTextLabel*>(QStringLiteral("stateCardMessage"));
        QVERIFY(message);
        QCOMPARE(message->text(), QStringLiteral("Told: upstream 502"));
        QVERIFY(card->actionButton());
        states.resize(600, 400);
        states.show();
        QVERIFY(QTest::qWaitForWindowExposed(&states));
        QTest::mouseClick(card->actionButton(), Qt::LeftButton, {},
                          card->actionButton()->rect().center());
        QTRY_VERIFY(retries >= 1);
    }

    void loadPhaseFollowsTheLoad_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<PageStates::Phase>("phase");
        QTest::newRow("loading") << true << QString() << false << PageStates::Phase::loading;
        QTest::newRow("loading again after a failure")
            << true << QStringLiteral("offline") << true << PageStates::Phase::loading;
        QTest::newRow("failed") << false << QStringLiteral("offline") << true
                                << PageStates::Phase::error;
        QTest::newRow("failed without a message")
            << false << QString() << true << PageStates::Phase::error;
        QTest::newRow("loaded") << false << QString() << false << PageStates::Phase::content;
    }
    void loadPhaseFollowsTheLoad()
    {
        QFETCH(bool, loading);
        QFETCH(QString, error);
        QFETCH(bool, failed);
        QFETCH(PageStates::Phase, phase);
        struct Load {
            bool loading = false;
            std::optional<QString> failure;
            [[nodiscard]] bool isLoading() const { return loading; }
            [[nodiscard]] std::optional<QString> error() const { return failure; }
        };
        const Load load{loading, failed ? std::optional<QString>(error) : std::nullopt};
        QCOMPARE(loadPhaseOf(load), phase);
        const PhaseSource source = loadPhasesOf(&load);
        QCOMPARE(source.phase(), phase);
        QCOMPARE(source.errorText(), error);

        int contents = 0;
        PageStates::Builders builders;
        builders.content = [&contents] {
            ++contents;
            return new QWidget;
        };
        PageStates states(builders);
        showLoadPhase(&states, load);
        QCOMPARE(states.phase(), phase);
        QCOMPARE(states.errorMessage(), phase == PageStates::Phase::error ? error : QString());
        // The content is built anew on every call that shows it.
        showLoadPhase(&states, load);
        QCOMPARE(contents, phase == PageStates::Phase::content ? 2 : 0);
    }

    void textActionOfAnEmptyCard()
    {
        int runs = 0;
        StateCard card({.icon = AppIcons::alarmClock,
                        .title = QStringLiteral("No check-ins running yet"),
                        .actionLabel = QStringLiteral("Browse the check-in library"),
                        .action = [&runs] { ++runs; }},
                       StateCardStyles::scheduledEmpty);
        QVERIFY(qobject_cast<TextActionButton*>(card.actionButton()));
        QCOMPARE(card.actionButton()->accessibleName(),
                 QStringLiteral("Browse the check-in library"));
        card.resize(800, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QTest::mouseClick(card.actionButton(), Qt::LeftButton);
        QCOMPARE(runs, 1);
    }

    // The leftmost column of `area` in `image` painted in other than `ground`.
    static int leftmostInk(const QImage& image, const QRect& area, const QColor& ground)
    {
        for (int x = area.left(); x <= area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                if (image.pixelColor(x, y).rgb() != ground.rgb()) {
                    return x;
                }
            }
        }
        return -1;
    }

    // A panel card stands its content at the left of a flat box of its own: the style's fill
    // inside, its edge around, the body's ground outside, and no shadow under it.
    void panelStateCardStandsInAFlatBox()
    {
        const StateCardStyle& style = StateCardStyles::feedPanelError;
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(20, 20, 20, 20);
        auto* card = new StateCard({.message = QStringLiteral("I couldn't load your mentions."),
                                    .actionLabel = QStringLiteral("Try again"),
                                    .action = [] {},
                                    .actionName = QStringLiteral("mentionsRetry")},
                                   style);
        layout->addWidget(card);
        layout->addStretch(1);
        host.resize(600, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(card->findChild<QWidget*>(QStringLiteral("mentionsRetry")));
        const QColor ground(Qt::magenta);
        const QImage painted = PaintedInk::painted(&host, ground);
        const QRect box(card->mapTo(&host, QPoint(0, 0)), card->size());
        const KeldTokens& tokens = AppTheme::tokens(card);
        QCOMPARE(painted.pixelColor(box.left() + 6, box.center().y()).rgb(), tokens.bgCard.rgb());
        const QColor edge = painted.pixelColor(box.left(), box.center().y());
        QVERIFY2(std::abs(edge.red() - tokens.borderLight.red()) < 24 &&
                     std::abs(edge.green() - tokens.borderLight.green()) < 24 &&
                     std::abs(edge.blue() - tokens.borderLight.blue()) < 24,
                 qPrintable(edge.name()));
        // No shadow: the ground just under the box is bare.
        QCOMPARE(painted.pixelColor(box.center().x(), box.bottom() + 3).rgb(), ground.rgb());
        // The message and the link stand at the left, inside the padding.
        auto* message = card->findChild<QWidget*>(QStringLiteral("stateCardMessage"));
        QVERIFY(message);
        const QRect text(message->mapTo(&host, QPoint(0, 0)), message->size());
        const int ink = leftmostInk(painted, text, tokens.bgCard);
        QVERIFY(ink >= 0 && ink - text.left() < 4);
        QCOMPARE(text.left() - box.left(), 16);
        QCOMPARE(card->actionButton()->mapTo(&host, QPoint(0, 0)).x() - box.left(), 16);
    }

    void stateCardStandsCentredOrAtTheLeft_data()
    {
        QTest::addColumn<bool>("left");
        QTest::newRow("centred") << false;
        QTest::newRow("at the left") << true;
    }
    void stateCardStandsCentredOrAtTheLeft()
    {
        QFETCH(bool, left);
        StateCardStyle style = StateCardStyles::stalledStep;
        style.leftAligned = left;
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* extra = new QPushButton(QStringLiteral("Skip"));
        auto* card = new StateCard({.title = QStringLiteral("Something stalled."),
                                    .message = QStringLiteral("upstream 502"),
                                    .actionLabel = QStringLiteral("Retry"),
                                    .action = [] {},
                                    .buttons = {extra}},
                                   style);
        layout->addWidget(card);
        layout->addStretch(1);
        host.resize(640, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QColor ground(Qt::magenta);
        const QImage painted = PaintedInk::painted(&host, ground);
        for (const char* name : {"stateCardTitle", "stateCardMessage"}) {
            auto* text = card->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY(text);
            const QRect box(text->mapTo(&host, QPoint(0, 0)), text->size());
            const int ink = leftmostInk(painted, box, ground);
            QVERIFY2(ink >= 0, name);
            // A left-aligned text starts at the card's edge; a centred one well inside.
            QVERIFY2(left ? ink < 4 : ink > host.width() / 4, name);
        }
        const QRect action(card->actionButton()->mapTo(&host, QPoint(0, 0)),
                           card->actionButton()->size());
        const QRect row(extra->mapTo(&host, QPoint(0, 0)), extra->size());
        if (left) {
            QCOMPARE(action.left(), 0);
            QCOMPARE(row.left(), 0);
        } else {
            QVERIFY(std::abs(action.center().x() - host.width() / 2) <= 1);
            QVERIFY(std::abs(row.center().x() - host.width() / 2) <= 1);
        }
    }

    void stateCardMetricsFollowTheZoom_data()
    {
        QTest::addColumn<bool>("follows");
        QTest::newRow("with the zoom") << true;
        QTest::newRow("fixed") << false;
    }
    void stateCardMetricsFollowTheZoom()
    {
        QFETCH(bool, follows);
        StateCardStyle style = StateCardStyles::stalledStep;
        style.followsZoom = follows;
        QWidget host;
        ZoomScope::setFactor(&host, 1.5);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* card = new StateCard(
            {.title = QStringLiteral("Something stalled."), .message = QStringLiteral("timeout")},
            style);
        layout->addWidget(card);
        layout->addStretch(1);
        host.resize(640, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* title = card->findChild<QWidget*>(QStringLiteral("stateCardTitle"));
        auto* message = card->findChild<QWidget*>(QStringLiteral("stateCardMessage"));
        QVERIFY(title && message);
        const auto gapAndTop = [&] {
            QCoreApplication::processEvents();
            card->layout()->activate();
            return std::pair{title->y(), message->y() - title->geometry().bottom() - 1};
        };
        QCOMPARE(gapAndTop(), follows ? std::pair(60, 15) : std::pair(40, 10));
        // A zoom changed while the card stands is followed too.
        ZoomScope::setFactor(&host, 2);
        QCOMPARE(gapAndTop(), follows ? std::pair(80, 20) : std::pair(40, 10));
        ZoomScope::clear(&host);
    }

    void stateCardTakesTheNamesAndLinkOfItsPage()
    {
        int runs = 0;
        StateCard card({.title = QStringLiteral("Something stalled."),
                        .message = QStringLiteral("timeout"),
                        .actionLabel = QStringLiteral("Retry"),
                        .action = [&runs] { ++runs; },
                        .messageName = QStringLiteral("walker-error-detail"),
                        .actionName = QStringLiteral("walker-retry")},
                       StateCardStyles::stalledStep);
        QVERIFY(card.findChild<QWidget*>(QStringLiteral("walker-error-detail")));
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("stateCardMessage")));
        auto* retry = card.findChild<TextActionButton*>(QStringLiteral("walker-retry"));
        QVERIFY(retry);
        QCOMPARE(retry, card.actionButton());
        QCOMPARE(retry->accessibleName(), QStringLiteral("Retry"));
        card.resize(640, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // The link is drawn in the accent made legible on the card's ground.
        const QColor ground(Qt::magenta);
        const QImage painted = PaintedInk::painted(&card, ground);
        const QColor ink = AppTheme::accentText(&card, AppTheme::tokens(&card).accent);
        const QRect box(retry->mapTo(&card, QPoint(0, 0)), retry->size());
        bool linkInk = false;
        for (int y = box.top(); y <= box.bottom() && !linkInk; ++y) {
            for (int x = box.left(); x <= box.right() && !linkInk; ++x) {
                const QColor c = painted.pixelColor(x, y);
                linkInk = std::abs(c.red() - ink.red()) < 12 &&
                          std::abs(c.green() - ink.green()) < 12 &&
                          std::abs(c.blue() - ink.blue()) < 12;
            }
        }
        QVERIFY(linkInk);
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(runs, 1);
    }

    void stateCardDrawsAnAssetMarkAndTheLabelsOwnInk()
    {
        const std::optional<QString> asset = providerIconAsset(QStringLiteral("twitter"));
        QVERIFY(asset);
        StateCard card({.icon = AppIcons::circleDot,
                        .title = QStringLiteral("No twitter tracked"),
                        .message = QStringLiteral("Start tracking twitter accounts"),
                        .iconAsset = *asset,
                        .iconName = QStringLiteral("emptyGlyph"),
                        .titleName = QStringLiteral("emptyTitle")},
                       StateCardStyles::trackerEmpty);
        // A title without a colour role takes the label's own ink: here a plain green.
        const QColor ink(0, 200, 0);
        QPalette palette = card.palette();
        palette.setColor(QPalette::WindowText, ink);
        card.setPalette(palette);
        card.resize(480, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("stateCardTitle")));
        auto* title = card.findChild<StyledTextLabel*>(QStringLiteral("emptyTitle"));
        QVERIFY(title);
        const QImage words = title->grab().toImage();
        bool green = false;
        for (int y = 0; y < words.height() && !green; ++y) {
            for (int x = 0; x < words.width() && !green; ++x) {
                const QColor c = words.pixelColor(x, y);
                green = c.green() > 150 && c.red() < 60 && c.blue() < 60;
            }
        }
        QVERIFY(green);
        // The mark is the asset, not the icon, drawn as the asset's own view draws it in the
        // record's colour (the tertiary text at half strength).
        auto* mark = card.findChild<QWidget*>(QStringLiteral("emptyGlyph"));
        QVERIFY(mark);
        const auto half = [](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::txtTertiary(w), 0.5);
        };
        QWidget holder;
        auto* expected = new AssetIconView(*asset, 64, half, &holder);
        QVERIFY(expected->hasDrawing());
        expected->resize(mark->size());
        auto* icon = new LineIconView(AppIcons::circleDot, 64, half, &holder);
        icon->resize(mark->size());
        const auto drawnBy = [](QWidget* view) {
            return view->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const QImage drawn = drawnBy(mark);
        QCOMPARE(drawn, drawnBy(expected));
        QVERIFY(drawn != drawnBy(icon));
    }

    void stateCardMakesRoomAroundItsPartsAndAdaptsItsLink()
    {
        QWidget host;
        // Dark: the accent adapted to the theme is not the raw accent.
        Gallery::applyLook(&host, true, 1.0);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        int runs = 0;
        auto* card = new StateCard({.icon = AppIcons::circleExclamationPoint,
                                    .message = QStringLiteral("upstream 502"),
                                    .actionLabel = QStringLiteral("Try again"),
                                    .action = [&runs] { ++runs; }},
                                   StateCardStyles::competitorError);
        layout->addWidget(card);
        host.resize(640, 480);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* mark = card->findChild<LineIconView*>();
        auto* message = card->findChild<StyledTextLabel*>(QStringLiteral("stateCardMessage"));
        QWidget* action = card->actionButton();
        QVERIFY(mark && message && action);
        // The room under the mark (12) and above the link (8) adds to the spacing (6).
        QCOMPARE(message->y() - (mark->y() + mark->height()), 18);
        QCOMPARE(action->y() - (message->y() + message->height()), 14);
        const QColor accent = AppTheme::tokens(card).accent;
        const QColor ink = AppTheme::accentAdapted(card, accent);
        QVERIFY(ink.rgb() != accent.rgb());
        const QImage painted = PaintedInk::painted(card, QColor(Qt::magenta));
        const QRect box(action->mapTo(card, QPoint(0, 0)), action->size());
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
                   std::abs(a.blue() - b.blue()) < 12;
        };
        bool adaptedInk = false;
        for (int y = box.top(); y <= box.bottom() && !adaptedInk; ++y) {
            for (int x = box.left(); x <= box.right() && !adaptedInk; ++x) {
                adaptedInk = near(painted.pixelColor(x, y), ink);
            }
        }
        QVERIFY(adaptedInk);
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(runs, 1);
    }

    void skeletonCardsStandAsHighAsTheirShapes()
    {
        std::unique_ptr<QWidget> column(skeletonCards(
            2, {SkeletonShape::bar({18, 16, 220, 18}), SkeletonShape::bar({18, 42, 320, 14})},
            SkeletonStyles::shimmer));
        // SkeletonBlock has no meta-object of its own: found by its C++ type.
        QList<SkeletonBlock*> blocks;
        for (QWidget* child : column->findChildren<QWidget*>()) {
            if (auto* block = dynamic_cast<SkeletonBlock*>(child)) {
                blocks.append(block);
            }
        }
        QCOMPARE(blocks.size(), 2);
        // The shapes reach 56 down from a top gap of 16: the same gap again below them.
        QCOMPARE(blocks.first()->minimumHeight(), 72);
        column->resize(600, 200);
        column->show();
        QVERIFY(QTest::qWaitForWindowExposed(column.get()));
        const QImage painted = blocks.first()->grab().toImage();
        const QColor fill = AppTheme::tokens(blocks.first()).shimmerBase;
        QCOMPARE(painted.pixelColor(100, 25).rgb(), fill.rgb());
        // Beside the first bar the block is bare.
        QVERIFY(painted.pixelColor(400, 25).rgb() != fill.rgb());
    }

    // The loading column: the lead block as high as its shapes reach, the note under it, then
    // the placeholder cards, all the column's spacing apart; each part left out when not given.
    void skeletonColumnStandsItsParts_data()
    {
        QTest::addColumn<bool>("lead");
        QTest::addColumn<bool>("note");
        QTest::addColumn<int>("cards");
        QTest::newRow("lead, note and cards") << true << true << 2;
        QTest::newRow("lead and cards, no note") << true << false << 1;
        QTest::newRow("a note over cards, no lead") << false << true << 3;
    }
    void skeletonColumnStandsItsParts()
    {
        QFETCH(bool, lead);
        QFETCH(bool, note);
        QFETCH(int, cards);
        SkeletonColumn spec;
        if (lead) {
            spec.lead = {SkeletonShape::bar({0, 0, 0, 26}, 6),
                         SkeletonShape::bar({0, 38, 0, 14}, 6)};
        }
        spec.note = note ? QStringLiteral("Warming up") : QString();
        spec.noteName = QStringLiteral("note");
        spec.cards = cards;
        spec.cardShapes = {SkeletonShape::bar({0, 0, 0, 18}, 6),
                           SkeletonShape::bar({0, 28, 0, 12}, 6)};
        spec.spacing = 12;
        spec.name = QStringLiteral("column");
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* column = skeletonColumn(spec, SkeletonStyles::shimmer);
        layout->addWidget(column);
        layout->addStretch(1);
        host.resize(500, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(column->objectName(), QStringLiteral("column"));
        QCOMPARE(column->accessibleName(), QStringLiteral("Loading"));
        const auto boxOf = [&host](const QWidget* w) {
            return QRect(w->mapTo(&host, QPoint(0, 0)), w->size());
        };
        // Top-down: the parts that were given, in order (a card's shadow stands beside it, out
        // of the layout).
        QList<QRect> parts;
        SkeletonBlock* leadBlock = nullptr;
        for (int i = 0; i < column->layout()->count(); ++i) {
            QWidget* part = column->layout()->itemAt(i)->widget();
            QVERIFY(part);
            parts.append(boxOf(part));
            if (auto* block = dynamic_cast<SkeletonBlock*>(part)) {
                leadBlock = block;
            }
        }
        QCOMPARE(leadBlock != nullptr, lead);
        auto* noteLabel = column->findChild<StyledTextLabel*>(QStringLiteral("note"));
        QCOMPARE(noteLabel != nullptr, note);
        const QList<ElegantCard*> shown = column->findChildren<ElegantCard*>();
        QCOMPARE(shown.size(), cards);
        QCOMPARE(parts.size(), int(lead) + int(note) + cards);
        QCOMPARE(parts.first().top(), 0);
        for (int i = 1; i < parts.size(); ++i) {
            QCOMPARE(parts.at(i).top() - parts.at(i - 1).bottom() - 1, 12);
        }
        if (lead) {
            QCOMPARE(leadBlock->height(), 52);
            const QImage painted = leadBlock->grab().toImage();
            const QColor fill = AppTheme::tokens(leadBlock).shimmerBase;
            QCOMPARE(painted.pixelColor(250, 13).rgb(), fill.rgb());
            // Between the two bars the block is bare.
            QVERIFY(painted.pixelColor(250, 32).rgb() != fill.rgb());
        }
        if (note) {
            QCOMPARE(noteLabel->text(), QStringLiteral("Warming up"));
        }
        // A card as high as its shapes reach, inside the card's padding.
        auto* cardBlock = dynamic_cast<SkeletonBlock*>(shown.first()->child());
        QVERIFY(cardBlock);
        QCOMPARE(cardBlock->height(), 40);
    }

    void skeletonPaintsItsShapes()
    {
        SkeletonBlock block(
            {SkeletonShape::circle({0, 0, 20, 20}), SkeletonShape::bar({30, 0, 40, 10}, 4, true)},
            SkeletonStyles::card, 40);
        block.resize(100, 40);
        QCOMPARE(block.minimumHeight(), 40);
        const QImage painted = block.grab().toImage();
        const QColor fill = AppTheme::tokens(&block).borderLight;
        QCOMPARE(painted.pixelColor(10, 10).rgb(), fill.rgb());
        // The secondary bar is fainter than the fill, and the ground around the shapes is bare.
        const QColor ground = painted.pixelColor(90, 30);
        QVERIFY(ground.rgb() != fill.rgb());
        QVERIFY(painted.pixelColor(50, 5).rgb() != fill.rgb());
        QVERIFY(painted.pixelColor(50, 5).rgb() != ground.rgb());
    }
};

KELD_TEST(TestScreenFrame);
#include "tst_screen_frame.moc"

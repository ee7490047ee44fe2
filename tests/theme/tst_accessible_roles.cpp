#include "support/test_registry.h"
#include "animation_clock.h"

#include "services/engines/desktop_context_service.h"
#include "services/stores/preferences_store.h"
#include "state/root_state_holders.h"
#include "state/shell_chrome_state.h"
#include "support/scripted_router.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/accessible_role.h"
#include "theme/ui/desktop_shell_v2.h"
#include "support/accessible_walk.h"
#include "support/await_task.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/ui/elegant/elegant_radio_row.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/elegant_sheet_surface.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/page_intro_card.h"
#include "utils/text_controller.h"
#include "widgets/composer/floating_composer_host.h"

#include <QAccessible>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

struct ShellStage {
    QWidget window;
    OverlayHost* host = new OverlayHost;
    ScriptedRouter router;
    DesktopShellV2* shell = nullptr;

    ShellStage(RootStateHolders* holders, const QString& location, QWidget* page)
        : router(location)
    {
        AppFonts::ensureLoaded();
        AppTheme::setScopeTheme(&window, AppTheme::lightTheme());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        shell = new DesktopShellV2(page, new FloatingComposerHost({}));
        host->setPage(shell);
        shell->attach(&router, holders);
        window.resize(1600, 900);
        window.show();
    }
};

// A pressable of the design system's base without a role of its own.
class PlainPressable final : public ElegantPressable {
public:
    int taps = 0;
    PlainPressable()
    {
        connect(this, &ElegantPressable::tapped, this, [this] { ++taps; });
    }
};

} // namespace

class TestAccessibleRoles final : public QObject {
    Q_OBJECT
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init();
    void cleanup();
    void pressablesAnswerAsButtonsAndPress();
    void givenRoleAndStates();
    void inertSurfacesAreNoButtons_data();
    void inertSurfacesAreNoButtons();
    void shellHasNoGenericFocusTarget_data();
    void shellHasNoGenericFocusTarget();
    void sheetControlsSayWhatTheyAre();
    void shellControlsAreNamedAndTold_data();
    void shellControlsAreNamedAndTold();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<RootStateHolders> m_holders;
};

void TestAccessibleRoles::init()
{
    PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
    ShellChromeState::instance().setMiddleColumnCollapsed(false);
    ShellChromeState::instance().setConsoleVisible(false);
    m_holders = std::make_unique<RootStateHolders>();
}

void TestAccessibleRoles::cleanup()
{
    m_holders.reset();
    DesktopContextService::instance().setStatus(DesktopContextStatus::unavailable);
}

void TestAccessibleRoles::pressablesAnswerAsButtonsAndPress()
{
    PlainPressable pressable;
    pressable.setAccessibleName(QStringLiteral("Hide"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&pressable);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Hide"));
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(pressable.taps, 1);
    // A disabled one offers no press.
    pressable.setEnabled(false);
    QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    InkTapSurface surface;
    int taps = 0;
    surface.setOnTap([&taps] { ++taps; });
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&surface);
    QCOMPARE(row->role(), QAccessible::Button);
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(taps, 1);
}

void TestAccessibleRoles::givenRoleAndStates()
{
    InkTapSurface row;
    row.setOnTap([] {});
    AccessibleRole::set(&row, QAccessible::MenuItem);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&row);
    QCOMPARE(iface->role(), QAccessible::MenuItem);
    QVERIFY(!iface->state().checkable && !iface->state().selectable && !iface->state().expandable);

    AccessibleRole::setSelected(&row, true);
    QVERIFY(iface->state().selectable && iface->state().selected);
    AccessibleRole::setSelected(&row, false);
    QVERIFY(iface->state().selectable && !iface->state().selected);

    AccessibleRole::setExpanded(&row, false);
    QVERIFY(iface->state().expandable && iface->state().collapsed && !iface->state().expanded);
    AccessibleRole::setExpanded(&row, true);
    QVERIFY(iface->state().expanded && !iface->state().collapsed);

    AccessibleRole::setChecked(&row, true);
    QVERIFY(iface->state().checkable && iface->state().checked);
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    AccessibleRole::setChecked(&row, std::nullopt);
    QVERIFY(!iface->state().checkable);

    // A plain widget given a role answers with it too.
    QWidget box;
    AccessibleRole::set(&box, QAccessible::Link);
    QCOMPARE(QAccessible::queryAccessibleInterface(&box)->role(), QAccessible::Link);
}

void TestAccessibleRoles::inertSurfacesAreNoButtons_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("tap surface") << 0;
    QTest::newRow("card") << 1;
    QTest::newRow("decorated box") << 2;
}

// A surface without a tap is a box that holds other controls (a card, the composer's bar): a
// screen reader finds nothing to press in it, and no nameless button.
void TestAccessibleRoles::inertSurfacesAreNoButtons()
{
    QFETCH(int, kind);
    std::unique_ptr<InkTapSurface> surface;
    if (kind == 0) {
        surface = std::make_unique<InkTapSurface>();
    } else if (kind == 1) {
        surface = std::make_unique<ElegantCard>(new QLabel(QStringLiteral("Search")));
    } else {
        surface = std::make_unique<DecoratedTapSurface>(
            Qt::Vertical, QMarginsF(), [](const QWidget*) { return BoxDecoration{}; });
    }
    const auto iface = [&surface] { return QAccessible::queryAccessibleInterface(surface.get()); };
    QVERIFY(!AccessibleWalk::isPressable(iface()->role()));
    QVERIFY(!iface()->state().focusable);
    QVERIFY(!iface()->actionInterface() || !iface()->actionInterface()->actionNames().contains(
                                               QAccessibleActionInterface::pressAction()));
    surface->setOnTap([] {});
    QCOMPARE(iface()->role(), QAccessible::Button);
    surface->setOnTap({});
    QVERIFY(!AccessibleWalk::isPressable(iface()->role()));
}

void TestAccessibleRoles::shellHasNoGenericFocusTarget_data()
{
    QTest::addColumn<QString>("location");
    QTest::newRow("dashboard") << "/dashboard";
    QTest::newRow("approvals") << "/approvals";
    QTest::newRow("tasks") << "/tasks";
}

void TestAccessibleRoles::shellHasNoGenericFocusTarget()
{
    QFETCH(QString, location);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    PageIntroCard::Params intro;
    intro.title = QStringLiteral("Tasks");
    intro.description = QStringLiteral("What the team is doing");
    column->addWidget(new PageIntroCard(intro));
    column->addStretch();
    ShellStage stage(m_holders.get(), location, page);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
    const QStringList generic = AccessibleWalk::genericFocusTargets(&stage.window);
    QVERIFY2(generic.isEmpty(), qPrintable(generic.join(QStringLiteral("\n"))));
}

void TestAccessibleRoles::sheetControlsSayWhatTheyAre()
{
    ShellStage stage(m_holders.get(), QStringLiteral("/dashboard"), new QWidget);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* toggle = new ElegantSwitch(true, QStringLiteral("Notify me"));
    auto* radio = new ElegantRadioRow(QStringLiteral("Weekly"), false);
    auto* tick = new ElegantTickBox(false);
    tick->setAccessibleName(QStringLiteral("Include archived"));
    auto* dropdown = new ElegantDropdownButton(QStringLiteral("Owner"));
    auto* views = new ElegantSegmentedControl({{QStringLiteral("List"), QStringLiteral("list")},
                                               {QStringLiteral("Board"), QStringLiteral("board")}},
                                              QStringLiteral("list"));
    auto* section = new ElegantAccordion(new QLabel(QStringLiteral("Advanced")),
                                         new QLabel(QStringLiteral("More")));
    for (QWidget* w : {static_cast<QWidget*>(toggle), static_cast<QWidget*>(radio),
                       static_cast<QWidget*>(tick), static_cast<QWidget*>(dropdown),
                       static_cast<QWidget*>(views), static_cast<QWidget*>(section)}) {
        column->addWidget(w);
    }
    auto task = showElegantSheet(stage.host, body, {QStringLiteral("Filter"), false});
    QTRY_VERIFY_WITH_TIMEOUT(stage.host->findChild<ElegantSheetSurface*>() &&
                                 stage.host->findChild<ElegantSheetSurface*>()->isSettled(),
                             2000);
    const QStringList generic = AccessibleWalk::genericFocusTargets(&stage.window);
    QVERIFY2(generic.isEmpty(), qPrintable(generic.join(QStringLiteral("\n"))));

    const auto roleOf = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->role(); };
    const auto stateOf = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->state();
    };
    QCOMPARE(roleOf(toggle), QAccessible::CheckBox);
    QVERIFY(stateOf(toggle).checked);
    toggle->setValue(false);
    QVERIFY(stateOf(toggle).checkable && !stateOf(toggle).checked);
    QCOMPARE(roleOf(radio), QAccessible::RadioButton);
    QVERIFY(!stateOf(radio).checked);
    radio->setSelected(true);
    QVERIFY(stateOf(radio).checked);
    QCOMPARE(roleOf(tick), QAccessible::CheckBox);
    QCOMPARE(roleOf(dropdown), QAccessible::ComboBox);
    QCOMPARE(roleOf(views), QAccessible::PageTabList);
    QWidget* header = nullptr;
    for (QWidget* w : section->findChildren<QWidget*>()) {
        if (w->focusPolicy() & Qt::TabFocus) {
            header = w;
        }
    }
    QVERIFY(header);
    QCOMPARE(roleOf(header), QAccessible::Button);
    QVERIFY(stateOf(header).expandable && !stateOf(header).expanded);
    QAccessible::queryAccessibleInterface(header)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QTRY_VERIFY_WITH_TIMEOUT(stateOf(header).expanded, 2000);

    ElegantRoute::of(stage.host->findChild<ElegantSheetSurface*>()->sheet())->pop();
    QCOMPARE(TestAwait::awaitTask(std::move(task)), std::nullopt);
}

void TestAccessibleRoles::shellControlsAreNamedAndTold_data()
{
    shellHasNoGenericFocusTarget_data();
}

// Over the shell with its rail, top bar and composer, and a page with a search card: every
// control a screen reader announces has a name, none that takes the focus is of no size, and
// every button that shows only an icon says on hover what it does.
void TestAccessibleRoles::shellControlsAreNamedAndTold()
{
    QFETCH(QString, location);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    TextController search;
    ElegantListControls::Params controls;
    controls.searchController = &search;
    controls.searchHint = QStringLiteral("Search approvals");
    column->addWidget(new ElegantListControls(std::move(controls)));
    column->addStretch();
    ShellStage stage(m_holders.get(), location, page);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
    const QStringList nameless = AccessibleWalk::namelessTargets(&stage.window);
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral("\n"))));
    const QStringList untold = AccessibleWalk::iconOnlyWithoutTooltip(&stage.window);
    QVERIFY2(untold.isEmpty(), qPrintable(untold.join(QStringLiteral("\n"))));
}

KELD_TEST(TestAccessibleRoles);
#include "tst_accessible_roles.moc"

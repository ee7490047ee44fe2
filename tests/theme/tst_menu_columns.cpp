#include "support/test_registry.h"
#include "animation_clock.h"

#include "services/tst_dio_client_support.h"
#include "tst_menu_test_support.h"

#include "state/menu_counts_bus.h"
#include "state/team_context_view_model.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/menu_item_tile.h"
#include "theme/ui/shell/menu_list_column.h"
#include "theme/ui/shell/setup_menu_column.h"
#include "theme/ui/shell/shell_menu_data.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

const QString kCountsPath = QStringLiteral("/dashboard/menu-counts");

FakeService::Reply countsReply(const ordered_json& data)
{
    return FakeService::Reply::json({{"status", "ok"}, {"data", data}});
}

// The labels of one shown section, in order.
QStringList sectionLabels(const MenuListColumn& column, const QString& title)
{
    return MenuTestSupport::sectionLabels(column.shownSections(), title);
}

QString chipText(const MenuItemTile* tile)
{
    if (!tile) {
        return QStringLiteral("<no entry>");
    }
    QWidget* chip = tile->countChip() ? tile->countChip() : tile->trailing();
    return chip ? chip->accessibleName() : QString();
}

} // namespace

class TestMenuColumns final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init();
    void cleanup();
    void columnsShareOneCountsFetch();
    void selectionFollowsTheLocation_data();
    void selectionFollowsTheLocation();
    void tapReplacesTheLocation();
    void hoverFollowsThePointerAfterAScroll();
    void trackedSources_data();
    void trackedSources();
    void uploadLogsRunsItsActionInstead();
    void memberSeesTheFilteredMenu();

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestMenuColumns);

void TestMenuColumns::init()
{
    m_fixture.setUp();
    QVERIFY(m_fixture.ok());
    MenuCountsBus::instance().resetForTesting();
}

void TestMenuColumns::cleanup()
{
    QTRY_VERIFY_WITH_TIMEOUT(!MenuCountsBus::instance().isLoading(), 2000);
    MenuCountsBus::instance().resetForTesting();
    TeamContextViewModel::setSessionSourceForTesting({});
    m_fixture.tearDown();
}

void TestMenuColumns::columnsShareOneCountsFetch()
{
    m_fixture.fake().on("GET", kCountsPath,
                        countsReply({{"tasks", 3}, {"goals", 4}}).withDelay(50ms));
    MenuTestSupport::Router router(QStringLiteral("/tasks"));
    MenuListColumn commandCentre(QStringLiteral("commandCenter"), commandCenterMenuSections,
                                 &router, nullptr);
    MenuListColumn settings(
        QStringLiteral("settings"), [] { return settingsMenuSections(std::nullopt); }, &router,
        nullptr);
    SetupMenuColumn setup(&router, nullptr);
    QCOMPARE(chipText(commandCentre.tile(QStringLiteral("Tasks"))), QString());

    QTRY_COMPARE_WITH_TIMEOUT(chipText(commandCentre.tile(QStringLiteral("Tasks"))),
                              QStringLiteral("3"), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(chipText(setup.list()->tile(QStringLiteral("Goals"))),
                              QStringLiteral("4"), 2000);
    // A column made after the counts arrived shows them at once, without a new fetch.
    MenuListColumn later(QStringLiteral("commandCenter"), commandCenterMenuSections, &router,
                         nullptr);
    QCOMPARE(chipText(later.tile(QStringLiteral("Tasks"))), QStringLiteral("3"));
    QCOMPARE(m_fixture.fake().count("GET", kCountsPath), 1);
}

void TestMenuColumns::selectionFollowsTheLocation_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("tasksSelected");
    QTest::newRow("the route itself") << "/tasks" << true;
    QTest::newRow("a path below it") << "/tasks/123" << true;
    QTest::newRow("a longer word") << "/tasksboard" << false;
    QTest::newRow("another area") << "/notes" << false;
}

void TestMenuColumns::selectionFollowsTheLocation()
{
    QFETCH(QString, location);
    QFETCH(bool, tasksSelected);
    m_fixture.fake().on("GET", kCountsPath, countsReply(ordered_json::object()));
    MenuTestSupport::Router router(QStringLiteral("/dashboard"));
    MenuListColumn column(QStringLiteral("commandCenter"), commandCenterMenuSections, &router,
                          nullptr);
    QVERIFY(!column.tile(QStringLiteral("Tasks"))->isSelected());
    router.goTo(location);
    QCOMPARE(column.tile(QStringLiteral("Tasks"))->isSelected(), tasksSelected);
    QCOMPARE(column.tile(QStringLiteral("Notes"))->isSelected(),
             location == QLatin1String("/notes"));
}

void TestMenuColumns::tapReplacesTheLocation()
{
    m_fixture.fake().on("GET", kCountsPath, countsReply(ordered_json::object()));
    MenuTestSupport::Router router(QStringLiteral("/tasks"));
    MenuListColumn column(QStringLiteral("commandCenter"), commandCenterMenuSections, &router,
                          nullptr);
    column.resize(280, 1400);
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    MenuItemTile* notes = column.tile(QStringLiteral("Notes"));
    QTest::mouseClick(notes, Qt::LeftButton, {}, notes->rect().center());
    QCOMPARE(router.visited(), QStringList{"/notes"});
    QVERIFY(column.tile(QStringLiteral("Notes"))->isSelected());
    QVERIFY(!column.tile(QStringLiteral("Tasks"))->isSelected());

    // From the keyboard.
    MenuItemTile* team = column.tile(QStringLiteral("Team"));
    team->setFocus(Qt::TabFocusReason);
    QTest::keyClick(team, Qt::Key_Return);
    QCOMPARE(router.visited(), (QStringList{"/notes", "/team"}));
}

// The wheel scrolls the rows under a pointer that stays still: the row now under it is the
// hovered one, and the row the pointer left carries no highlight.
void TestMenuColumns::hoverFollowsThePointerAfterAScroll()
{
    m_fixture.fake().on("GET", kCountsPath, countsReply(ordered_json::object()));
    MenuTestSupport::Router router(QStringLiteral("/dashboard"));
    MenuListColumn column(QStringLiteral("commandCenter"), commandCenterMenuSections, &router,
                          nullptr);
    column.resize(280, 320);
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    auto* scroll = column.findChild<QScrollArea*>();
    QVERIFY(scroll);
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    const auto tileAt = [&column](const QPoint& at) -> MenuItemTile* {
        for (MenuItemTile* tile : column.tiles()) {
            if (QRect(tile->mapTo(&column, QPoint(0, 0)), tile->size()).contains(at)) {
                return tile;
            }
        }
        return nullptr;
    };
    const auto hovered = [&column] {
        QStringList labels;
        for (MenuItemTile* tile : column.tiles()) {
            if (tile->isHovered()) {
                labels.append(tile->label());
            }
        }
        return labels;
    };
    // A row near the top of the view.
    const QPoint pointer(column.width() / 2, column.height() / 3);
    MenuItemTile* first = tileAt(pointer);
    QVERIFY(first);
    QTest::mouseMove(&column, pointer);
    QTRY_COMPARE(hovered(), QStringList{first->label()});

    QWidget* viewport = scroll->viewport();
    const QPoint inViewport = viewport->mapFrom(&column, pointer);
    QWheelEvent wheel(inViewport, viewport->mapToGlobal(inViewport), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    QVERIFY(scroll->verticalScrollBar()->value() > 0);
    MenuItemTile* under = tileAt(pointer);
    QVERIFY(under);
    QVERIFY(under != first);
    QTRY_COMPARE(hovered(), QStringList{under->label()});
}

void TestMenuColumns::trackedSources_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("chips");

    const ordered_json counts{
        {"inputStreamsByProvider", {{"youtube", 2}, {"news", 0}, {"twitter", 5}}}};
    QTest::newRow("youtube selected by query")
        << QByteArray::fromStdString(ordered_json{{"status", "ok"}, {"data", counts}}.dump())
        << "/input-streams?provider=youtube"
        << QStringList{"What you run", "Competitors", "Twitter", "YouTube"}
        << QStringList{"YouTube"} << QStringList{"", "", "5", "2"};
    QTest::newRow("failed fetch: none, rest of the menu stays")
        << QByteArray() << "/goals" << QStringList{"What you run", "Competitors"} << QStringList{}
        << QStringList{"", ""};
}

void TestMenuColumns::trackedSources()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, location);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, chips);
    FakeService::Reply answer = reply.isEmpty()
                                    ? FakeService::Reply::empty(500)
                                    : FakeService::Reply::bytes(reply, 200, "application/json");
    m_fixture.fake().on("GET", kCountsPath, answer.withDelay(50ms));
    MenuTestSupport::Router router(location);
    SetupMenuColumn column(&router, nullptr);
    const QString tracking = QStringLiteral("WHAT I AM TRACKING");
    // Nothing of the tracked sources before the fetch has ended.
    QCOMPARE(sectionLabels(*column.list(), tracking), (QStringList{"What you run", "Competitors"}));
    QTRY_VERIFY_WITH_TIMEOUT(MenuCountsBus::instance().isLoaded(), 2000);

    QCOMPARE(sectionLabels(*column.list(), tracking), labels);
    QStringList shownSelected;
    QStringList shownChips;
    for (const QString& label : labels) {
        MenuItemTile* tile = column.list()->tile(label);
        QVERIFY2(tile, qPrintable(label));
        if (tile->isSelected()) {
            shownSelected.append(label);
        }
        shownChips.append(chipText(tile));
        // A tracked source's badge is its trailing control, never a count badge as well.
        QVERIFY(!(tile->countChip() && tile->trailing()));
    }
    QCOMPARE(shownSelected, selected);
    QCOMPARE(shownChips, chips);
    QVERIFY(column.list()->tile(QStringLiteral("Goals")));
    QVERIFY(!column.list()->tile(QStringLiteral("News")));
}

void TestMenuColumns::uploadLogsRunsItsActionInstead()
{
    m_fixture.fake().on("GET", kCountsPath, countsReply(ordered_json::object()));
    m_fixture.fake().on("POST", QStringLiteral("/upload/system-logs"),
                        FakeService::Reply::json({{"status", "ok"}}));
    MenuTestSupport::Router router(QStringLiteral("/settings/theme"));
    QWidget window;
    auto* host = new OverlayHost;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host);
    const User admin(User::Fields{.id = QStringLiteral("u-1"),
                                  .email = QStringLiteral("a@example.com"),
                                  .role = QStringLiteral("debug")});
    auto* column = new MenuListColumn(
        QStringLiteral("settings"), [admin] { return settingsMenuSections(admin); }, &router,
        nullptr);
    host->setPage(column);
    window.resize(800, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    MenuItemTile* upload = column->tile(QStringLiteral("Upload Logs"));
    QVERIFY(upload);
    QTest::mouseClick(upload, Qt::LeftButton, {}, upload->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture.m_toasts.isEmpty(), 5000);
    const QString outcome = m_fixture.m_toasts.first().title;
    QVERIFY2(outcome == QLatin1String("Logs uploaded") ||
                 outcome == QLatin1String("Failed to upload logs"),
             qPrintable(outcome));
    QCOMPARE(router.visited(), QStringList{});
    QCOMPARE(router.location(), QStringLiteral("/settings/theme"));
}

void TestMenuColumns::memberSeesTheFilteredMenu()
{
    m_fixture.fake().on("GET", kCountsPath, countsReply(ordered_json::object()));
    std::optional<SessionContext> session =
        MenuTestSupport::session({QStringLiteral("analytics_access")}, std::nullopt, std::nullopt);
    TeamContextViewModel::setSessionSourceForTesting([&session] { return session; });
    TeamContextViewModel team;
    MenuTestSupport::Router router(QStringLiteral("/reports/by-goal"));
    MenuListColumn column(QStringLiteral("commandCenter"), commandCenterMenuSections, &router,
                          &team);
    QVERIFY(column.tile(QStringLiteral("Your SM Analytics")));

    // Switching into the workspace rebuilds the column with its permissions.
    MenuTestSupport::actAsMember(team, *session);
    QCOMPARE(sectionLabels(column, QStringLiteral("REPORTS ON")),
             (QStringList{"Subjects I'm Tracking", "Goals we are pursuing"}));
    QVERIFY(!column.tile(QStringLiteral("Your SM Analytics")));
    QVERIFY(column.tile(QStringLiteral("Goals we are pursuing"))->isSelected());
}

#include "tst_menu_columns.moc"

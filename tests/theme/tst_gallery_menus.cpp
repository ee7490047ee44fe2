#include "support/test_registry.h"
#include "animation_clock.h"

#include "services/tst_dio_client_support.h"
#include "support/gallery_support.h"
#include "tst_menu_test_support.h"

#include "state/menu_counts_bus.h"
#include "state/scope_context_view_model.h"
#include "theme/app_fonts.h"
#include "theme/ui/shell/menu_item_tile.h"
#include "theme/ui/shell/menu_list_column.h"
#include "theme/ui/shell/scope_menu_column.h"
#include "theme/ui/shell/scope_switcher_rows.h"
#include "theme/ui/shell/setup_menu_column.h"
#include "theme/ui/shell/shell_menu_data.h"
#include "theme/zoom_scope.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

class TestGalleryMenus final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase()
    {
        m_animations.take();
        AppFonts::ensureLoaded();
    }
    void cleanupTestCase() { m_animations.release(); }
    void init();
    void cleanup();
    void columns_data();
    void columns();

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestGalleryMenus);

void TestGalleryMenus::init()
{
    m_fixture.setUp();
    QVERIFY(m_fixture.ok());
    MenuCountsBus::instance().resetForTesting();
    m_fixture.fake().on(
        "GET", QStringLiteral("/dashboard/menu-counts"),
        FakeService::Reply::json(
            {{"status", "ok"},
             {"data",
              {{"notificationsUnread", 7},
               {"tasks", 12},
               {"notes", 3},
               {"goals", 4},
               {"decisions", 2},
               {"operatesSubjects", 3},
               {"team", 5},
               {"inputStreamsByProvider", {{"twitter", 5}, {"youtube", 2}, {"news", 1}}}}}}));
    m_fixture.fake().on(
        "GET", QStringLiteral("/user/operates-subjects"),
        FakeService::Reply::json(
            {{"status", "success"},
             {"data",
              {{{"id", "f1"}, {"name", "North Acre"}, {"category", "FARM"}},
               {{"id", "f2"}, {"name", "Mill Farm"}, {"category", "FARM"}},
               {{"id", "p1"}, {"name", "Riverside depot"}, {"category", "PLACE"}}}}}));
}

void TestGalleryMenus::cleanup()
{
    QTRY_VERIFY_WITH_TIMEOUT(!MenuCountsBus::instance().isLoading(), 2000);
    MenuCountsBus::instance().resetForTesting();
    m_fixture.tearDown();
}

void TestGalleryMenus::columns_data()
{
    // The shell's middle columns stay outside the main pane's zoom.
    QTest::addColumn<bool>("dark");
    QTest::addColumn<double>("zoom");
    QTest::newRow("light") << false << 1.0;
    QTest::newRow("dark") << true << 1.0;
}

void TestGalleryMenus::columns()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    ScopeContextViewModel scope;
    TestAwait::awaitTask(scope.loadAvailable());
    TestAwait::awaitTask(scope.setCurrent(QStringLiteral("f2")));

    MenuTestSupport::Router tasks(QStringLiteral("/tasks/42"));
    MenuTestSupport::Router streams(QStringLiteral("/input-streams?provider=youtube"));
    MenuTestSupport::Router settings(QStringLiteral("/settings/theme"));
    const User admin(User::Fields{.id = QStringLiteral("u-1"),
                                  .email = QStringLiteral("a@example.com"),
                                  .role = QStringLiteral("ADMIN")});

    auto page = std::make_unique<Gallery::Backdrop>();
    Gallery::applyLook(page.get(), dark, zoom);
    auto* row = new QHBoxLayout(page.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(24 * zoom));
    auto* commandCentre = new MenuListColumn(QStringLiteral("commandCenter"),
                                             commandCenterMenuSections, &tasks, nullptr);
    auto* setup = new SetupMenuColumn(&streams, nullptr);
    auto* settingsColumn = new MenuListColumn(
        QStringLiteral("settings"), [admin] { return settingsMenuSections(admin); }, &settings,
        nullptr);
    auto* scopeColumn = new ScopeMenuColumn(&scope, nullptr);
    auto* switcherBox = new QWidget;
    auto* switcherColumn = new QVBoxLayout(switcherBox);
    switcherColumn->addWidget(
        new ScopeSwitcherRows(scope.availableSubjects(), scope.currentSubjectId(), {}, {}, {}));
    switcherColumn->addStretch(1);
    for (QWidget* column :
         {static_cast<QWidget*>(commandCentre), static_cast<QWidget*>(setup),
          static_cast<QWidget*>(settingsColumn), static_cast<QWidget*>(scopeColumn)}) {
        row->addWidget(column);
    }
    row->addWidget(switcherBox, 1);

    const QSize size(int((4 * 280 + 4 * 24 + 320) * zoom), int(1480 * zoom));
    page->resize(size);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QTRY_VERIFY_WITH_TIMEOUT(MenuCountsBus::instance().isLoaded(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(setup->list()->tile(QStringLiteral("YouTube")), 2000);
    Gallery::hover(commandCentre->tile(QStringLiteral("Calendar")));
    Gallery::hover(setup->list()->tile(QStringLiteral("Goals")));
    QCoreApplication::processEvents();

    QVERIFY(commandCentre->tile(QStringLiteral("Tasks"))->isSelected());
    QVERIFY(setup->list()->tile(QStringLiteral("YouTube"))->isSelected());
    QVERIFY(settingsColumn->tile(QStringLiteral("Theme"))->isSelected());
    const QString path =
        Gallery::save(page.get(), QStringLiteral("menus_") + Gallery::tag(dark, zoom), size);
    QVERIFY(QFileInfo(path).size() > 0);
}

#include "tst_gallery_menus.moc"

#include "support/await_task.h"
#include "support/dialog_wait.h"
#include "support/fake_service.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "dashboard_test_support.h"

#include "pages/dashboard/v2_dashboard_page.h"
#include "services/app_wide/service_locator.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard_config_view_model.h"
#include "state/root_state_holders.h"
#include "state/scope_context_view_model.h"
#include "state/screen_context_registry.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/top_bar_icon_button.h"
#include "widgets/dashboard/scope_switcher_chip.h"

#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {
namespace PageActionsTest {

constexpr int kWaitMs = 4000;
const QString kStream = QStringLiteral("/dashboard/stream");
const QString kConfig = QStringLiteral("/dashboard/config");

ordered_json subjects(std::initializer_list<std::pair<const char*, const char*>> list)
{
    ordered_json data = ordered_json::array();
    int n = 0;
    for (const auto& [name, category] : list) {
        data.push_back({{"id", "s" + std::to_string(++n)}, {"name", name}, {"category", category}});
    }
    return {{"data", data}};
}

QStringList labels(const QList<ElegantPopupItem>& items)
{
    QStringList out;
    for (const auto& item : items) {
        out.append(item.label + (item.selected ? QStringLiteral(" *") : QString()));
    }
    return out;
}

} // namespace PageActionsTest
} // namespace

class TestDashboardPageActions final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackServiceHost> m_service;
    std::unique_ptr<DashboardConfigViewModel> m_config;
    // The root's holders: their scope holder hands its choice to the orchestrator.
    std::unique_ptr<RootStateHolders> m_holders;
    ScopeContextViewModel* m_scope = nullptr;
    std::unique_ptr<OverlayHost> m_host;
    QStringList m_went;

    FakeService& fake() { return m_service->fake; }

    DashboardBody* openBody(QSize size = QSize(1200, 900))
    {
        auto orchestrator = DashboardTest::orchestratorFor({QStringLiteral("tasks_due")});
        ServiceLocator::instance().setWidgetOrchestrator(std::move(orchestrator));
        DashboardEnvironment env;
        env.controller =
            MobileHomeTest::controllerFor(DashboardController::Surface::dashboard, m_config.get());
        env.config = m_config.get();
        env.scope = m_scope;
        env.push = [](const QString&) {};
        env.go = [this](const QString& location) { m_went.append(location); };
        env.isProduction = [] { return true; };
        auto* body = new DashboardBody(env);
        m_host.reset(openOverlayWindow(body, size));
        return body;
    }

    // The owner's dashboard page in a shown window, once its body is built; null before then.
    V2DashboardPage* openPage()
    {
        DashboardEnvironment env;
        env.controller =
            MobileHomeTest::controllerFor(DashboardController::Surface::dashboard, m_config.get());
        env.cachedSession = DashboardTest::ownerSession;
        env.config = m_config.get();
        auto* page = new V2DashboardPage(env);
        m_host.reset(openOverlayWindow(page, QSize(1200, 900)));
        if (!QTest::qWaitFor([page] { return page->body() != nullptr; },
                             PageActionsTest::kWaitMs)) {
            return nullptr;
        }
        return page;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        PreferencesStore::instance().setString(DashboardViewModes::preferenceKey(),
                                               QStringLiteral("list"));
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
        ServiceLocator::instance().resetForTesting();
        ScreenContextRegistry::dashboard().clearAll();
        m_config = std::make_unique<DashboardConfigViewModel>();
        m_holders = std::make_unique<RootStateHolders>();
        m_scope = &m_holders->scopeContext();
        m_went.clear();
        fake().on("GET", PageActionsTest::kStream,
                  MobileHomeTest::streamOf(
                      DashboardTest::update("tasks_due", "Tasks", DashboardTest::rows(1))));
        fake().on("GET", PageActionsTest::kConfig,
                  Reply::json({{"seedLayoutId", "seed"},
                               {"canEdit", true},
                               {"customizations", ordered_json::array()}}));
        fake().on("POST", QStringLiteral("/diagnostics/client-failure"),
                  Reply::json({{"data", {{"notified", true}}}}));
    }
    void cleanup()
    {
        m_host.reset();
        ServiceLocator::instance().resetForTesting();
        m_scope = nullptr;
        m_holders.reset();
        m_config.reset();
        m_service.reset();
        ScreenContextRegistry::dashboard().clearAll();
    }

    void overflowEntriesFollowTheBuild_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("production");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("production, own workspace") << false << true << QStringList{"reset"};
        QTest::newRow("production, demo workspace")
            << true << true << QStringList{"reset", "setup-lab", "why-quobel"};
        QTest::newRow("not production, own workspace")
            << false << false << QStringList{"reset", "setup-lab"};
    }
    void overflowEntriesFollowTheBuild()
    {
        QFETCH(bool, demo);
        QFETCH(bool, production);
        QFETCH(QStringList, values);
        QStringList got;
        for (const auto& [value, label] : DashboardBody::overflowEntries(demo, production)) {
            got.append(value);
        }
        QCOMPARE(got, values);
        QCOMPARE(DashboardBody::overflowEntries(demo, production).first().second,
                 QStringLiteral("Reset to default"));
    }

    // A confirmed reset deletes the customizations, reads the configuration again and then
    // fetches every card anew; a cancelled one sends nothing; a refused one says why.
    void resetDeletesThenReloadsThenStreams_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("deleteStatus");
        QTest::newRow("confirmed") << "dialogConfirm" << 200;
        QTest::newRow("cancelled") << "dialogCancel" << 200;
        QTest::newRow("refused") << "dialogConfirm" << 403;
    }
    void resetDeletesThenReloadsThenStreams()
    {
        using namespace PageActionsTest;
        QFETCH(QString, answer);
        QFETCH(int, deleteStatus);
        fake().on("DELETE", QStringLiteral("/dashboard/config/customizations"),
                  deleteStatus == 200
                      ? Reply::json(ordered_json::object())
                      : Reply::json({{"message", "Only owners can reset"}}, deleteStatus));
        DashboardBody* body = openBody();
        QVERIFY(body);
        QTRY_VERIFY_WITH_TIMEOUT(body->isLoaded() && !body->isStreaming(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_config->isLoaded(), kWaitMs);
        fake().clearRequests();
        bool done = false;
        [](DashboardBody* b, bool& flag) -> QCoro::Task<void> {
            co_await b->chooseOverflow(QStringLiteral("reset"));
            flag = true;
        }(body, done);
        ElegantDialogSurface* dialog = waitForShownDialog(m_host.get());
        QVERIFY(dialog);
        QWidget* button = m_host->findChild<QWidget*>(answer);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(done, kWaitMs);
        const auto requested = [this] {
            QStringList sequence;
            for (const auto& request : fake().requests()) {
                if (!request.path.startsWith(u"/diagnostics")) {
                    sequence.append(QString::fromLatin1(request.method) + u' ' + request.path);
                }
            }
            return sequence;
        };
        const QStringList sequence = requested();
        if (answer == u"dialogCancel") {
            QVERIFY(sequence.isEmpty());
        } else if (deleteStatus == 200) {
            // The stream is asked for once the reset has answered; it may reach the service a turn
            // later.
            QTRY_COMPARE_WITH_TIMEOUT(
                requested(),
                (QStringList{"DELETE /dashboard/config/customizations", "GET /dashboard/config",
                             "GET /dashboard/stream"}),
                kWaitMs);
            QVERIFY(!fake()
                         .requestsTo("GET", kStream)
                         .first()
                         .query.hasQueryItem(QStringLiteral("modules")));
        } else {
            QCOMPARE(sequence, QStringList{"DELETE /dashboard/config/customizations"});
            QCOMPARE(body->snackText(), QStringLiteral("Only owners can reset"));
        }
    }

    // No subjects: no chip. With subjects the menu lists everything, the subjects by name and
    // the add entry for their categories; a pick focuses the subject and streams its cards.
    void scopeChipSwitchesTheSubject()
    {
        using namespace PageActionsTest;
        fake().on("GET", QStringLiteral("/user/operates-subjects"), Reply::json(subjects({})));
        DashboardBody* body = openBody();
        QVERIFY(body && body->scopeChip());
        TestAwait::awaitTask(m_scope->loadAvailable());
        QVERIFY(body->scopeChip()->isHidden());
        fake().on("GET", QStringLiteral("/user/operates-subjects"),
                  Reply::json(subjects({{"Whitefield", "PLACE"}, {"Bengaluru South", "REGION"}})));
        TestAwait::awaitTask(m_scope->loadAvailable());
        QVERIFY(!body->scopeChip()->isHidden());
        QCOMPARE(body->scopeChip()->label(), QStringLiteral("Everything you run"));
        QCOMPARE(labels(body->scopeChip()->menuItems()),
                 (QStringList{"Everything you run *", "Bengaluru South", "Whitefield",
                              "Add another place you run"}));
        QTRY_VERIFY_WITH_TIMEOUT(!body->isStreaming(), kWaitMs);
        fake().clearRequests();
        body->scopeChip()->choose(QStringLiteral("s2"));
        QTRY_COMPARE_WITH_TIMEOUT(body->scopeChip()->label(),
                                  QStringLiteral("Focused on Bengaluru South"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!fake().requestsTo("GET", kStream).isEmpty(), kWaitMs);
        QCOMPARE(fake()
                     .requestsTo("GET", kStream)
                     .first()
                     .query.queryItemValue(QStringLiteral("subject_id")),
                 QStringLiteral("s2"));
        body->scopeChip()->choose(ScopeSwitcherChip::kAddAnother);
        QCOMPARE(m_went, QStringList{"/profile/operates-subjects"});
    }

    // "Edit widgets" is offered only while the configuration allows editing, and follows it.
    void editWidgetsFollowsCanEdit()
    {
        using namespace PageActionsTest;
        fake().on("GET", kConfig,
                  QList<Reply>{Reply::json({{"seedLayoutId", "seed"},
                                            {"canEdit", false},
                                            {"customizations", ordered_json::array()}}),
                               Reply::json({{"seedLayoutId", "seed"},
                                            {"canEdit", true},
                                            {"customizations", ordered_json::array()}})});
        V2DashboardPage* page = openPage();
        QVERIFY(page);
        const QList<QWidget*> actions = page->makeActions(m_host.get());
        QCOMPARE(actions.size(), 5);
        QWidget* edit = actions.at(1);
        QCOMPARE(edit->accessibleName(), QStringLiteral("Edit widgets"));
        QCOMPARE(actions.at(4)->accessibleName(), QStringLiteral("More dashboard options"));
        QTRY_VERIFY_WITH_TIMEOUT(m_config->isLoaded(), kWaitMs);
        QVERIFY(edit->isHidden());
        TestAwait::awaitTask(m_config->load(true));
        QVERIFY(!edit->isHidden());
        qDeleteAll(actions);
    }

    // The view switch names and draws the view a press moves to, following the body's view;
    // the more button opens the dashboard's menu under itself. Buttons the shell's bar built from
    // the page's actions do nothing once the page is gone.
    void viewSwitchNamesTheNextViewAndOutlivesThePage()
    {
        V2DashboardPage* page = openPage();
        QVERIFY(page);
        auto* bar = new QWidget(m_host.get());
        const QList<QWidget*> actions = page->makeActions(bar);
        bar->show();
        TopBarIconButton* toggle = nullptr;
        TopBarIconButton* more = nullptr;
        for (QWidget* action : actions) {
            if (auto* button = qobject_cast<TopBarIconButton*>(action)) {
                if (button->accessibleName().startsWith(QStringLiteral("Switch to"))) {
                    toggle = button;
                } else if (button->accessibleName() == QStringLiteral("More dashboard options")) {
                    more = button;
                }
            }
        }
        QVERIFY(toggle && more);
        // The preference starts the body in the list view.
        QCOMPARE(page->body()->viewMode(), DashboardViewMode::list);
        const QList<std::pair<QString, QString>> steps{
            {QStringLiteral("Switch to Briefing view"), QStringLiteral("file-text")},
            {QStringLiteral("Switch to Grid view"), QStringLiteral("layout-grid")},
            {QStringLiteral("Switch to List view"), QStringLiteral("list")},
            {QStringLiteral("Switch to Briefing view"), QStringLiteral("file-text")}};
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (i > 0) {
                toggle->click();
            }
            QCOMPARE(toggle->accessibleName(), steps.at(i).first);
            QCOMPARE(toggle->toolTip(), steps.at(i).first);
            QCOMPARE(QString::fromLatin1(toggle->appIcon().name), steps.at(i).second);
        }
        QCOMPARE(page->body()->viewMode(), DashboardViewMode::list);

        const auto shownMenu = [this]() -> ElegantPopupMenu* {
            for (ElegantPopupMenu* menu : m_host->findChildren<ElegantPopupMenu*>()) {
                if (menu->isVisible()) {
                    return menu;
                }
            }
            return nullptr;
        };
        QTest::mouseClick(more, Qt::LeftButton);
        QTRY_VERIFY(shownMenu());
        QVERIFY(!shownMenu()->items().isEmpty());
        QTest::keyClick(shownMenu(), Qt::Key_Escape);
        QTRY_VERIFY(!shownMenu());

        delete page;
        for (QWidget* action : actions) {
            if (auto* button = qobject_cast<TopBarIconButton*>(action)) {
                button->click();
            }
        }
        QCOMPARE(toggle->accessibleName(), steps.last().first);
        QVERIFY(!shownMenu());
    }

    void addAnotherNamesTheCategory()
    {
        using namespace PageActionsTest;
        fake().on("GET", QStringLiteral("/user/operates-subjects"),
                  Reply::json(subjects({{"Bengaluru South", "REGION"}, {"Mysuru", "REGION"}})));
        DashboardBody* body = openBody();
        TestAwait::awaitTask(m_scope->loadAvailable());
        QCOMPARE(body->scopeChip()->menuItems().last().label,
                 QStringLiteral("Add another constituency"));
    }
};

KELD_TEST(TestDashboardPageActions);
#include "tst_dashboard_page_actions.moc"

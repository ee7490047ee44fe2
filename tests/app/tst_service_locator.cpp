#include "support/test_registry.h"

#include "app/app_modules.h"
#include "services/app_wide/service_locator.h"
#include "services/engines/widget_orchestrator_unavailable.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/generic_list_widget_provider.h"

#include <QSet>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>

#include <qcorotimer.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Collects the module registration's and the locator's lines of the main category while alive;
// other objects of the same test process may still log on that category.
class ConsoleCapture final {
public:
    ConsoleCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&handle);
    }
    ~ConsoleCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_current && type == QtInfoMsg && context.category &&
            qstrcmp(context.category, "keld.main") == 0 &&
            (text.startsWith(QStringLiteral("[AppModules]")) ||
             text.startsWith(QStringLiteral("[ServiceLocator]")))) {
            s_current->lines.append(text);
        }
    }
    static inline ConsoleCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

const QStringList kStartLines{
    QStringLiteral("[AppModules] Initializing app modules..."),
    QStringLiteral("[AppModules] Creating WidgetOrchestrator..."),
    QStringLiteral("[AppModules] ✅ WidgetOrchestrator created and registered"),
    QStringLiteral("[AppModules] Registering widget providers..."),
    QStringLiteral("[AppModules] ✅ Registered 52 widget providers"),
    QStringLiteral("[AppModules] ✅ App modules initialized successfully"),
};

const QString kUnavailable = QStringLiteral(
    "WidgetOrchestratorUnavailable: WidgetOrchestrator was not registered within 30s — "
    "AppModules.initialize() failed or never ran.");

QCoro::Task<void> shortPause()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(20ms);
    co_await timer;
}

// The outcome of one awaited call: done, and the error text when it failed.
struct Outcome {
    bool done = false;
    QString error;
};

} // namespace

class TestServiceLocator final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetAll(); }
    void cleanup() { resetAll(); }

    void concurrentInitializeSharesOneStart()
    {
        auto& locator = ServiceLocator::instance();
        AppModules::setStartHookForTesting(&shortPause);
        ConsoleCapture capture;

        // A page asking before the deferred start has run.
        WidgetOrchestrator* early = nullptr;
        auto waiter = [&]() -> QCoro::Task<void> {
            early = co_await locator.widgetOrchestratorAsync();
        };
        waiter();

        int finished = 0;
        auto starter = [&]() -> QCoro::Task<void> {
            co_await AppModules::initialize();
            ++finished;
        };
        starter();
        starter();
        QTRY_COMPARE_WITH_TIMEOUT(finished, 2, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(early != nullptr, 2000);
        QCOMPARE(capture.lines, kStartLines);
        // The card cache's boxes wait for the orchestrator's first use: the start, which runs
        // at the sign-in page too, opens neither.
        const QStringList connections = QSqlDatabase::connectionNames();
        QVERIFY2(std::none_of(connections.cbegin(), connections.cend(),
                              [](const QString& name) {
                                  return name.startsWith(u"keld-box-widget_cache-"_s) ||
                                         name.startsWith(u"keld-box-dismissed_widgets-"_s);
                              }),
                 qPrintable(connections.join(u", "_s)));

        auto& orchestrator = locator.widgetOrchestrator();
        QCOMPARE(early, &orchestrator);
        const auto& providers = orchestrator.providers();
        QCOMPARE(providers.size(), size_t(52));
        QSet<QString> ids;
        for (const auto& provider : providers) {
            ids.insert(provider->moduleId());
        }
        QCOMPARE(ids.size(), 52);
        QVERIFY(
            std::is_sorted(providers.cbegin(), providers.cend(), [](const auto& a, const auto& b) {
                return a->priority() > b->priority();
            }));

        capture.lines.clear();
        starter();
        QCOMPARE(finished, 3);
        QCOMPARE(capture.lines,
                 QStringList{QStringLiteral("[AppModules] Already initialized, skipping")});
        QCOMPARE(&locator.widgetOrchestrator(), &orchestrator);
    }

    // Every configured list module with its title, priority and item noun.
    void listProvidersCarryTheirCard_data()
    {
        QTest::addColumn<QString>("moduleId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("itemNoun");

        QTest::newRow("party_voter_concerns_inbox")
            << u"party_voter_concerns_inbox"_s << u"Voter Concerns Inbox"_s << 14
            << u"issue categories"_s;
        QTest::newRow("party_issue_pulse")
            << u"party_issue_pulse"_s << u"Issue Pulse by Constituency"_s << 13
            << u"constituencies"_s;
        QTest::newRow("party_press_coverage")
            << u"party_press_coverage"_s << u"Important Developments"_s << 12 << u"developments"_s;
        QTest::newRow("party_leader_spotlight")
            << u"party_leader_spotlight"_s << u"Leader Spotlight"_s << 14 << u"leaders"_s;
        QTest::newRow("marketing_signal")
            << u"marketing_signal"_s << u"Marketing Signal"_s << 13 << u"campaigns"_s;
        QTest::newRow("news_watch")
            << u"news_watch"_s << u"Stories to watch"_s << 9 << u"stories"_s;
        QTest::newRow("cloud_spend")
            << u"cloud_spend"_s << u"Cloud spend"_s << 11 << u"things to look at"_s;
        QTest::newRow("workflow_progress_pulse")
            << u"workflow_progress_pulse"_s << u"Workflow progress"_s << 14 << u"updates"_s;
        QTest::newRow("poultry_shed_pulse")
            << u"poultry_shed_pulse"_s << u"What's happening on the Farm"_s << 16 << u"sheds"_s;
        QTest::newRow("poultry_production")
            << u"poultry_production"_s << u"Today's Production"_s << 14 << u"updates"_s;
        QTest::newRow("poultry_mortality")
            << u"poultry_mortality"_s << u"Mortality & Health"_s << 14 << u"updates"_s;
        QTest::newRow("poultry_pending_actions")
            << u"poultry_pending_actions"_s << u"Pending Farm Actions"_s << 13 << u"actions"_s;
        QTest::newRow("poultry_inventory")
            << u"poultry_inventory"_s << u"Feed & Raw Materials"_s << 12 << u"items"_s;
        QTest::newRow("restaurant_floor_pulse")
            << u"restaurant_floor_pulse"_s << u"What's happening at The Copper Pot"_s << 16
            << u"cameras"_s;
        QTest::newRow("restaurant_reservations")
            << u"restaurant_reservations"_s << u"Reservations Ahead"_s << 14 << u"reservations"_s;
        QTest::newRow("restaurant_staff")
            << u"restaurant_staff"_s << u"Kitchen & Service Staff"_s << 13 << u"staff"_s;
        QTest::newRow("restaurant_inventory")
            << u"restaurant_inventory"_s << u"Inventory & Wastage"_s << 12 << u"items"_s;
        QTest::newRow("restaurant_revenue")
            << u"restaurant_revenue"_s << u"Revenue Today"_s << 13 << u"updates"_s;
        QTest::newRow("retail_floor_pulse")
            << u"retail_floor_pulse"_s << u"What's happening at Riverside Mall"_s << 16
            << u"cameras"_s;
        QTest::newRow("retail_footfall")
            << u"retail_footfall"_s << u"Live Footfall Pulse"_s << 15 << u"segments"_s;
        QTest::newRow("retail_bills")
            << u"retail_bills"_s << u"Today's Bills & Avg Ticket"_s << 14 << u"metrics"_s;
        QTest::newRow("retail_inventory")
            << u"retail_inventory"_s << u"Inventory Health"_s << 12 << u"items"_s;
        QTest::newRow("retail_attendance")
            << u"retail_attendance"_s << u"Staff Attendance"_s << 11 << u"updates"_s;
        QTest::newRow("hospital_ward_pulse")
            << u"hospital_ward_pulse"_s << u"What's happening at St. Clare Hospital"_s << 16
            << u"wards"_s;
        QTest::newRow("hospital_census")
            << u"hospital_census"_s << u"Today's Census"_s << 14 << u"signals"_s;
        QTest::newRow("hospital_pharmacy_inventory")
            << u"hospital_pharmacy_inventory"_s << u"Pharmacy Stock"_s << 12 << u"items"_s;
        QTest::newRow("salon_floor_pulse")
            << u"salon_floor_pulse"_s << u"What's happening at Luxe Salon"_s << 16
            << u"locations"_s;
        QTest::newRow("salon_daily_book")
            << u"salon_daily_book"_s << u"Today's Book"_s << 14 << u"signals"_s;
        QTest::newRow("salon_retail_shelf")
            << u"salon_retail_shelf"_s << u"Retail Shelf"_s << 12 << u"items"_s;
    }

    void listProvidersCarryTheirCard()
    {
        QFETCH(QString, moduleId);
        QFETCH(QString, title);
        QFETCH(int, priority);
        QFETCH(QString, itemNoun);

        initializeAndWait();
        const auto& providers = ServiceLocator::instance().widgetOrchestrator().providers();
        const auto found = std::find_if(providers.cbegin(), providers.cend(),
                                        [&](const auto& p) { return p->moduleId() == moduleId; });
        QVERIFY(found != providers.cend());
        const auto* card = dynamic_cast<const GenericListWidgetProvider*>(found->get());
        QVERIFY(card);
        QCOMPARE(card->title(), title);
        QCOMPARE(card->priority(), priority);
        QCOMPARE(card->itemNoun(), itemNoun);
        QVERIFY(card->icon() != 0);
    }

    // All 52 providers, highest priority first; equal priorities keep the registration order.
    // A provider registered later for a module that has one is ignored.
    void providersAreRegisteredInPriorityOrder()
    {
        initializeAndWait();
        auto& orchestrator = ServiceLocator::instance().widgetOrchestrator();
        const QStringList expected{u"invoices:34"_s,
                                   u"inbox_queue:33"_s,
                                   u"reviews_queue:32"_s,
                                   u"messaging_queue:31"_s,
                                   u"engagement_queue:30"_s,
                                   u"poultry_shed_pulse:16"_s,
                                   u"restaurant_floor_pulse:16"_s,
                                   u"retail_floor_pulse:16"_s,
                                   u"hospital_ward_pulse:16"_s,
                                   u"salon_floor_pulse:16"_s,
                                   u"party_constituency_heat_map:15"_s,
                                   u"sequence_cohort_pulse:15"_s,
                                   u"retail_footfall:15"_s,
                                   u"leads_funnel:14"_s,
                                   u"party_voter_concerns_inbox:14"_s,
                                   u"party_leader_spotlight:14"_s,
                                   u"workflow_progress_pulse:14"_s,
                                   u"poultry_production:14"_s,
                                   u"poultry_mortality:14"_s,
                                   u"restaurant_reservations:14"_s,
                                   u"retail_bills:14"_s,
                                   u"hospital_census:14"_s,
                                   u"salon_daily_book:14"_s,
                                   u"customers:13"_s,
                                   u"party_issue_pulse:13"_s,
                                   u"marketing_signal:13"_s,
                                   u"poultry_pending_actions:13"_s,
                                   u"restaurant_staff:13"_s,
                                   u"restaurant_revenue:13"_s,
                                   u"tasks:12"_s,
                                   u"calendar_queue:12"_s,
                                   u"party_press_coverage:12"_s,
                                   u"cash_position:12"_s,
                                   u"poultry_inventory:12"_s,
                                   u"restaurant_inventory:12"_s,
                                   u"retail_inventory:12"_s,
                                   u"hospital_pharmacy_inventory:12"_s,
                                   u"salon_retail_shelf:12"_s,
                                   u"today_briefing:11"_s,
                                   u"mandate_executions:11"_s,
                                   u"strategies:11"_s,
                                   u"competitors:11"_s,
                                   u"cloud_spend:11"_s,
                                   u"retail_attendance:11"_s,
                                   u"analytics:10"_s,
                                   u"goals:10"_s,
                                   u"calendar:9"_s,
                                   u"conversations:9"_s,
                                   u"mentions_dossier:9"_s,
                                   u"news_watch:9"_s,
                                   u"sm_activity:9"_s,
                                   u"vendor_health:7"_s};
        const auto order = [&orchestrator] {
            QStringList ids;
            for (const auto& provider : orchestrator.providers()) {
                ids.append(provider->moduleId() + u':' + QString::number(provider->priority()));
            }
            return ids;
        };
        QCOMPARE(order(), expected);

        orchestrator.registerProvider(std::make_shared<GenericListWidgetProvider>(
            u"tasks"_s, u"Other tasks"_s, 99, char32_t(0xE06C), u"tasks"_s));
        QCOMPARE(order(), expected);
    }

    void priorityClass_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<GenericListWidgetProvider::PriorityClass>("expected");

        using PC = GenericListWidgetProvider::PriorityClass;
        QTest::newRow("16 high") << 16 << PC::High;
        QTest::newRow("12 high") << 12 << PC::High;
        QTest::newRow("11 medium") << 11 << PC::Medium;
        QTest::newRow("7 medium") << 7 << PC::Medium;
        QTest::newRow("6 low") << 6 << PC::Low;
    }

    void priorityClass()
    {
        QFETCH(int, priority);
        QFETCH(GenericListWidgetProvider::PriorityClass, expected);
        QCOMPARE(GenericListWidgetProvider::priorityClassFor(priority), expected);
    }

    void orchestratorOrdersByPriorityAndIgnoresDuplicates()
    {
        WidgetOrchestrator orchestrator;
        const auto make = [](const char* id, int priority) {
            return std::make_shared<GenericListWidgetProvider>(
                QString::fromLatin1(id), QStringLiteral("t"), priority, char32_t(0xE06C),
                QStringLiteral("n"));
        };
        orchestrator.registerProvider(make("a", 5));
        orchestrator.registerProvider(make("b", 9));
        orchestrator.registerProvider(make("c", 9));
        orchestrator.registerProvider(make("a", 20));
        orchestrator.registerProvider(make("d", 7));
        QStringList order;
        for (const auto& provider : orchestrator.providers()) {
            order.append(provider->moduleId() + QString::number(provider->priority()));
        }
        QCOMPARE(order, (QStringList{QStringLiteral("b9"), QStringLiteral("c9"),
                                     QStringLiteral("d7"), QStringLiteral("a5")}));
    }

    void widgetOrchestratorBeforeRegistrationThrows()
    {
        try {
            std::ignore = ServiceLocator::instance().widgetOrchestrator();
            QFAIL("no error");
        } catch (const std::logic_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("WidgetOrchestrator not initialized. Call "
                                    "AppModules.initialize() first."));
        }
    }

    void failedStartTimesOutWaitersAndCanBeRetried()
    {
        auto& locator = ServiceLocator::instance();
        ServiceLocator::setOrchestratorWaitLimitForTesting(50ms);
        AppModules::setStartHookForTesting([]() -> QCoro::Task<void> {
            co_await shortPause();
            throw std::runtime_error("card cache unavailable");
        });

        Outcome early;
        QString earlyWhat;
        auto waitEarly = [&]() -> QCoro::Task<void> {
            try {
                std::ignore = co_await locator.widgetOrchestratorAsync();
            } catch (const WidgetOrchestratorUnavailable& e) {
                early.error = e.toString();
                earlyWhat = QString::fromUtf8(e.what());
            }
            early.done = true;
        };
        waitEarly();

        Outcome first;
        Outcome joined;
        auto start = [](Outcome& outcome) -> QCoro::Task<void> {
            try {
                co_await AppModules::initialize();
            } catch (const std::exception& e) {
                outcome.error = QString::fromUtf8(e.what());
            }
            outcome.done = true;
        };
        start(first);
        start(joined);
        QTRY_VERIFY_WITH_TIMEOUT(first.done && joined.done && early.done, 2000);
        QCOMPARE(first.error, QStringLiteral("card cache unavailable"));
        QCOMPARE(joined.error, QStringLiteral("card cache unavailable"));
        QCOMPARE(early.error, kUnavailable);
        QCOMPARE(earlyWhat, kUnavailable);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, std::ignore = locator.widgetOrchestrator());

        // A new waiter and a new start: this time the start succeeds.
        AppModules::setStartHookForTesting(&shortPause);
        ServiceLocator::setOrchestratorWaitLimitForTesting(2s);
        WidgetOrchestrator* later = nullptr;
        auto waitLater = [&]() -> QCoro::Task<void> {
            later = co_await locator.widgetOrchestratorAsync();
        };
        waitLater();
        ConsoleCapture capture;
        Outcome retry;
        start(retry);
        QTRY_VERIFY_WITH_TIMEOUT(retry.done && later, 2000);
        QCOMPARE(retry.error, QString());
        QCOMPARE(capture.lines, kStartLines);
        QCOMPARE(later, &locator.widgetOrchestrator());
    }

    void resetForTeamSwitchOnlyPrints()
    {
        initializeAndWait();
        auto* before = &ServiceLocator::instance().widgetOrchestrator();
        ConsoleCapture capture;
        ServiceLocator::instance().resetForTeamSwitch();
        QCOMPARE(capture.lines,
                 QStringList{QStringLiteral("[ServiceLocator] Reset for team switch")});
        QCOMPARE(&ServiceLocator::instance().widgetOrchestrator(), before);
    }

private:
    static void initializeAndWait()
    {
        bool done = false;
        auto initializer = [&done]() -> QCoro::Task<void> {
            co_await AppModules::initialize();
            done = true;
        };
        initializer();
        QTRY_VERIFY_WITH_TIMEOUT(done, 2000);
    }

    static void resetAll()
    {
        AppModules::setStartHookForTesting({});
        AppModules::resetForTesting();
        ServiceLocator::instance().resetForTesting();
        ServiceLocator::setOrchestratorWaitLimitForTesting(0ms);
    }
};

KELD_TEST(TestServiceLocator);
#include "tst_service_locator.moc"

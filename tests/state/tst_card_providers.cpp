#include "support/await_task.h"
#include "support/json_metatype.h"
#include "support/test_registry.h"

#include "models/home_widget.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/widget_failure_bus.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/widget_providers/competitors_widget_provider.h"
#include "state/widget_providers/customers_widget_provider.h"
#include "state/widget_providers/decision_action_executions_widget_provider.h"
#include "state/widget_providers/goals_widget_provider.h"
#include "state/widget_providers/leads_funnel_widget_provider.h"
#include "state/widget_providers/sequence_cohort_pulse_widget_provider.h"
#include "state/widget_providers/strategies_widget_provider.h"
#include "state/widget_providers/task_widget_provider.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

std::shared_ptr<WidgetProvider> cardProviderFor(const QString& module)
{
    if (module == u"goals") {
        return std::make_shared<GoalsWidgetProvider>();
    }
    if (module == u"strategies") {
        return std::make_shared<StrategiesWidgetProvider>();
    }
    if (module == u"competitors") {
        return std::make_shared<CompetitorsWidgetProvider>();
    }
    if (module == u"mandate_executions") {
        return std::make_shared<DecisionActionExecutionsWidgetProvider>();
    }
    if (module == u"customers") {
        return std::make_shared<CustomersWidgetProvider>();
    }
    if (module == u"leads_funnel") {
        return std::make_shared<LeadsFunnelWidgetProvider>();
    }
    if (module == u"sequence_cohort_pulse") {
        return std::make_shared<SequenceCohortPulseWidgetProvider>();
    }
    return std::make_shared<TaskWidgetProvider>();
}

QString cardBandName(WidgetPriority band)
{
    return widgetPriorityName(band);
}

} // namespace

// The typed card providers over module data held by the registered orchestrator, and a
// restart that shows the cached cards before the stream has said anything.
class TestCardProviders final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ServiceLocator::instance().resetForTesting();
        WidgetFailureBus::instance().resetForTesting();
        auto made = std::make_unique<WidgetOrchestrator>(
            std::make_unique<WidgetCacheService>(WidgetCacheService::Storage::memoryOnly));
        m_orchestrator = made.get();
        ServiceLocator::instance().setWidgetOrchestrator(std::move(made));
    }

    void cleanup()
    {
        ServiceLocator::instance().resetForTesting();
        WidgetFailureBus::instance().resetForTesting();
    }

    void cardsOfTheModuleData_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("band");
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QString>("route");
        QTest::newRow("one active goal") << "goals" << Json{{"activeCount", 1}} << "goals_active"
                                         << "Goals"
                                         << "1 active goal"
                                         << "medium" << 0xFFD97548u << "/goals";
        QTest::newRow("goals fall back to count") << "goals" << Json{{"count", 3}} << "goals_active"
                                                  << "Goals"
                                                  << "3 active goals"
                                                  << "medium" << 0xFFD97548u << "/goals";
        QTest::newRow("activeCount wins over count")
            << "goals" << Json{{"activeCount", 1}, {"count", 5}} << "goals_active"
            << "Goals"
            << "1 active goal"
            << "medium" << 0xFFD97548u << "/goals";
        QTest::newRow("no goals") << "goals" << Json::object() << "goals_active"
                                  << "Goals"
                                  << "No goals declared yet"
                                  << "medium" << 0xFFD97548u << "/goals";
        QTest::newRow("strategies awaiting approval")
            << "strategies" << Json{{"activeCount", 1}, {"pendingActionCount", 2}}
            << "strategies_active"
            << "Strategies"
            << "1 active · 2 awaiting your approval"
            << "medium" << 0xFFD97548u << "/strategies";
        QTest::newRow("no strategies running")
            << "strategies" << Json{{"activeCount", 0}, {"pendingActionCount", 4}}
            << "strategies_active"
            << "Strategies"
            << "No strategies running"
            << "medium" << 0xFFD97548u << "/strategies";
        QTest::newRow("competitors open under the profile")
            << "competitors" << Json{{"competitorsCount", 1}} << "competitors_recent"
            << "Competitors"
            << "What 1 competitor is talking about"
            << "medium" << 0xFF0078D4u << "/profile/competitors";
        QTest::newRow("executions truncated")
            << "mandate_executions" << Json{{"executionsCount", 2.9}} << "mandate_executions_recent"
            << "Engine Activity"
            << "2 executions in the last 24h"
            << "medium" << 0xFF0078D4u << "/content";
        QTest::newRow("customers at risk decide")
            << "customers" << Json{{"renewalCount", 0}, {"atRiskCount", 1}, {"activeCount", 9}}
            << "customers"
            << "My customers"
            << "1 customer worth a check-in"
            << "high" << 0xFFD97548u << "";
        QTest::newRow("one lead close to closing")
            << "leads_funnel" << Json{{"closeToClosingCount", 1}} << "leads_funnel"
            << "Leads in my funnel"
            << "1 lead is close to closing"
            << "high" << 0xFFD97548u << "";
        QTest::newRow("batch all done")
            << "sequence_cohort_pulse" << Json{{"totalInBatch", 12}} << "sequence_cohort_pulse"
            << "Batch progress"
            << "All done"
            << "medium" << 0xFFD97548u << "";
        QTest::newRow("batch needs the user")
            << "sequence_cohort_pulse" << Json{{"needYouCount", 2}} << "sequence_cohort_pulse"
            << "Batch progress"
            << "2 need your go-ahead"
            << "high" << 0xFFD97548u << "";
        QTest::newRow("overdue task wins over blocked")
            << "tasks" << Json{{"overdueCount", 1}, {"blockedCount", 3}} << "tasks_overdue"
            << "Overdue Tasks"
            << "1 task need attention"
            << "high" << 0xFFE53E3Eu << "/tasks";
        QTest::newRow("upcoming tasks") << "tasks" << Json{{"upcomingCount", 4}} << "tasks_overdue"
                                        << "Tasks"
                                        << "4 upcoming"
                                        << "medium" << 0xFF0078D4u << "/tasks";
        QTest::newRow("nothing on the plate")
            << "tasks" << Json{{"overdueCount", 0}} << "tasks_overdue"
            << "Tasks"
            << "Nothing on your plate right now"
            << "low" << 0xFF0078D4u << "/tasks";
    }
    void cardsOfTheModuleData()
    {
        QFETCH(QString, module);
        QFETCH(Json, data);
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, band);
        QFETCH(quint32, colour);
        QFETCH(QString, route);
        m_orchestrator->registerProvider(cardProviderFor(module));
        TestAwait::awaitTask(
            m_orchestrator->cache().saveModuleData(module, data, Timestamp::now(), QString()));
        const auto cards =
            TestAwait::awaitTask(m_orchestrator->getAllWidgets({.skipBackgroundFetch = true}));
        QCOMPARE(cards.size(), 1);
        const HomeWidget& card = cards.first();
        QCOMPARE(card.id(), id);
        QCOMPARE(card.title(), title);
        QCOMPARE(card.subtitle(), std::optional(subtitle));
        QCOMPARE(cardBandName(card.priority()), band);
        QCOMPARE(card.color(), colour);
        QCOMPARE(card.actionRoute().value_or(QString()), route);
        // Cards from the cache are not fresh: nothing came from the stream in this run.
        QVERIFY(!card.isFresh());
    }

    void taskLinesOfTheMostPressingState()
    {
        m_orchestrator->registerProvider(std::make_shared<TaskWidgetProvider>());
        const Json data{
            {"overdueCount", 2},
            {"overdueTasks", Json::array({{{"title", "Call back"}, {"priority", "HIGH"}},
                                          {{"priority", "LOW"}},
                                          {{"title", "Send deck"}, {"priority", "MEDIUM"}},
                                          {{"title", "Fourth"}}})}};
        TestAwait::awaitTask(m_orchestrator->cache().saveModuleData(QStringLiteral("tasks"), data,
                                                                    Timestamp::now(), QString()));
        const auto cards =
            TestAwait::awaitTask(m_orchestrator->getAllWidgets({.skipBackgroundFetch = true}));
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().type(), WidgetType::alert);
        QCOMPARE(cards.first().subtitle(), std::optional(QStringLiteral("2 tasks need attention")));
        QCOMPARE(cards.first().description(),
                 std::optional(QStringLiteral("🔴 Call back\nUntitled task\n🟡 Send deck")));
    }

    // A wrongly typed value costs the module its card, and the card's failure is announced.
    void aMalformedModuleIsSkippedAndAnnounced_data()
    {
        QTest::addColumn<Json>("data");
        QTest::newRow("count as text") << Json{{"overdueCount", "3"}};
        QTest::newRow("list not a list") << Json{{"overdueCount", 1}, {"overdueTasks", "x"}};
        QTest::newRow("task entry not a map")
            << Json{{"overdueCount", 1}, {"overdueTasks", Json::array({7})}};
    }
    void aMalformedModuleIsSkippedAndAnnounced()
    {
        QFETCH(Json, data);
        m_orchestrator->registerProvider(std::make_shared<TaskWidgetProvider>());
        m_orchestrator->registerProvider(std::make_shared<GoalsWidgetProvider>());
        TestAwait::awaitTask(m_orchestrator->cache().saveModuleData(QStringLiteral("tasks"), data,
                                                                    Timestamp::now(), QString()));
        TestAwait::awaitTask(m_orchestrator->cache().saveModuleData(
            QStringLiteral("goals"), Json{{"activeCount", 2}}, Timestamp::now(), QString()));
        QSignalSpy spy(&WidgetFailureBus::instance(), &WidgetFailureBus::failureAnnounced);
        const auto cards =
            TestAwait::awaitTask(m_orchestrator->getAllWidgets({.skipBackgroundFetch = true}));
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().id(), QStringLiteral("goals_active"));
        QCOMPARE(spy.size(), 1);
    }

    void dismissedCardsReturnWhenTheirModuleChanges()
    {
        m_orchestrator->registerProvider(std::make_shared<GoalsWidgetProvider>());
        auto& cache = m_orchestrator->cache();
        const auto collect = [this] {
            const auto cards =
                TestAwait::awaitTask(m_orchestrator->getAllWidgets({.skipBackgroundFetch = true}));
            return cards.size();
        };
        TestAwait::awaitTask(cache.saveModuleData(QStringLiteral("goals"), Json{{"count", 1}},
                                                  Timestamp::now(), QStringLiteral("h1")));
        QCOMPARE(collect(), 1);
        TestAwait::awaitTask(m_orchestrator->dismissWidget(QStringLiteral("goals_active")));
        QCOMPARE(collect(), 0);
        TestAwait::awaitTask(cache.saveModuleData(QStringLiteral("goals"), Json{{"count", 2}},
                                                  Timestamp::now(), QStringLiteral("h2")));
        QCOMPARE(collect(), 1);
        QCOMPARE(m_orchestrator->dismissedCount(), 0);
        QVERIFY(TestAwait::awaitTask(cache.getDismissedWidgetsWithHashes()).isEmpty());
    }

    // A provider reads only the data it is handed: no orchestrator needs to exist.
    void providersReadTheDataTheyAreHanded()
    {
        ServiceLocator::instance().resetForTesting();
        GoalsWidgetProvider provider;
        QVERIFY(!TestAwait::awaitTask(provider.hasWidgets(nullptr)));
        QVERIFY(TestAwait::awaitTask(provider.getWidgets(nullptr)).isEmpty());
        const auto data = std::make_shared<const Json>(Json{{"activeCount", 2}});
        QVERIFY(TestAwait::awaitTask(provider.hasWidgets(data)));
        const QList<HomeWidget> cards = TestAwait::awaitTask(provider.getWidgets(data));
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().subtitle(), std::optional(QStringLiteral("2 active goals")));
    }

private:
    WidgetOrchestrator* m_orchestrator = nullptr;
};

KELD_TEST(TestCardProviders);

#include "tst_card_providers.moc"

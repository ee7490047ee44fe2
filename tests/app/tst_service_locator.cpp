#include "support/test_registry.h"

#include "app/app_modules.h"
#include "services/service_locator.h"
#include "services/widget_orchestrator.h"
#include "services/widget_orchestrator_unavailable.h"
#include "state/generic_list_widget_provider.h"

#include <QSet>
#include <QTest>
#include <QTimer>

#include <qcorotimer.h>

#include <stdexcept>
#include <tuple>

using namespace std::chrono_literals;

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

    void listProvidersCarryTheirCard_data()
    {
        QTest::addColumn<QString>("moduleId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("countNoun");

        QTest::newRow("restaurant floor names the sample restaurant")
            << QStringLiteral("restaurant_floor_pulse")
            << QStringLiteral("What's happening at The Copper Pot") << 16
            << QStringLiteral("cameras");
        QTest::newRow("medium news card")
            << QStringLiteral("news_watch") << QStringLiteral("Stories to watch") << 9
            << QStringLiteral("stories");
        QTest::newRow("multi-word count noun")
            << QStringLiteral("cloud_spend") << QStringLiteral("Cloud spend") << 11
            << QStringLiteral("things to look at");
    }

    void listProvidersCarryTheirCard()
    {
        QFETCH(QString, moduleId);
        QFETCH(QString, title);
        QFETCH(int, priority);
        QFETCH(QString, countNoun);

        initializeAndWait();
        const auto& providers = ServiceLocator::instance().widgetOrchestrator().providers();
        const auto found = std::find_if(providers.cbegin(), providers.cend(),
                                        [&](const auto& p) { return p->moduleId() == moduleId; });
        QVERIFY(found != providers.cend());
        const auto* card = dynamic_cast<const GenericListWidgetProvider*>(found->get());
        QVERIFY(card);
        QCOMPARE(card->title(), title);
        QCOMPARE(card->priority(), priority);
        QCOMPARE(card->countNoun(), countNoun);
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
                QString::fromLatin1(id), QStringLiteral("t"), priority, QStringLiteral("i"),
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

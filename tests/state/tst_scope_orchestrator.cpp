#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/app_wide/service_locator.h"
#include "services/stores/preferences_store.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/root_state_holders.h"
#include "state/scope_context_view_model.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

const QString kChangeLine = QStringLiteral("[WidgetOrchestrator] Scope change: ");

QString scopeOrchestratorScopeText(const std::optional<QString>& scope)
{
    return scope ? *scope : QStringLiteral("none");
}

QStringList changeLines(const QStringList& lines)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(kChangeLine)) {
            found.append(line.mid(kChangeLine.size()));
        }
    }
    return found;
}

} // namespace

// The scope chosen in the root's scope holder reaches the registered dashboard orchestrator.
class TestScopeOrchestrator final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // A scope change fetches the new scope's dashboard: it goes to the loopback service.
    std::unique_ptr<LoopbackServiceHost> m_service;
    // The orchestrator's scope at each announcement, in order.
    QStringList m_announced;

    WidgetOrchestrator& registerOrchestrator()
    {
        auto made = std::make_unique<WidgetOrchestrator>(
            std::make_unique<WidgetCacheService>(WidgetCacheService::Storage::memoryOnly));
        WidgetOrchestrator& orchestrator = *made;
        connect(&orchestrator, &WidgetOrchestrator::scopeChanged, this, [this, &orchestrator] {
            m_announced.append(scopeOrchestratorScopeText(orchestrator.scope()));
        });
        ServiceLocator::instance().setWidgetOrchestrator(std::move(made));
        return orchestrator;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        ServiceLocator::instance().resetForTesting();
        m_announced.clear();
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
        m_service->fake.on(
            "GET", QStringLiteral("/dashboard/stream"),
            FakeService::Reply::bytes("event: complete\ndata: {}\n\n", 200, "text/event-stream"));
    }

    void cleanup()
    {
        ScopeContextViewModel::setScopeReceiver({});
        ServiceLocator::instance().resetForTesting();
        m_service.reset();
        m_dir.reset();
    }

    void chosenScopeReachesTheOrchestrator_data()
    {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<bool>("registeredFirst");
        QTest::addColumn<QString>("scopeAfter");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("a subject") << QStringList{"s1"} << true << "s1" << QStringList{"s1"}
                                   << QStringList{QStringLiteral("null → s1")};
        QTest::newRow("everything after a subject")
            << QStringList{"s1", ""} << true << "none" << QStringList{"s1", "none"}
            << QStringList{QStringLiteral("null → s1"), QStringLiteral("s1 → null")};
        QTest::newRow("the scope already held is ignored")
            << QStringList{"s1", "s1"} << true << "s1" << QStringList{"s1"}
            << QStringList{QStringLiteral("null → s1")};
        QTest::newRow("everything while holding everything is ignored")
            << QStringList{""} << true << "none" << QStringList{} << QStringList{};
        QTest::newRow("chosen before registration: the latest arrives")
            << QStringList{"s1", "s2"} << false << "s2" << QStringList{"s2"}
            << QStringList{QStringLiteral("null → s2")};
    }

    void chosenScopeReachesTheOrchestrator()
    {
        QFETCH(QStringList, choices);
        QFETCH(bool, registeredFirst);
        QFETCH(QString, scopeAfter);
        QFETCH(QStringList, announced);
        QFETCH(QStringList, lines);
        MessageCapture capture;
        RootStateHolders holders;
        WidgetOrchestrator* orchestrator = registeredFirst ? &registerOrchestrator() : nullptr;
        for (const QString& choice : choices) {
            TestAwait::awaitTask(holders.scopeContext().setCurrent(
                choice.isEmpty() ? std::nullopt : std::optional<QString>(choice)));
        }
        if (!orchestrator) {
            orchestrator = &registerOrchestrator();
            QTRY_COMPARE_WITH_TIMEOUT(m_announced, announced, 2000);
        }

        QCOMPARE(scopeOrchestratorScopeText(orchestrator->scope()), scopeAfter);
        QCOMPARE(m_announced, announced);
        QCOMPARE(changeLines(capture.lines), lines);
    }

    // A restarted tree installs the same link; a team switch forgets the scope, so the next
    // choice of the same subject is announced again.
    void linkSurvivesARestartAndATeamSwitch()
    {
        auto first = std::make_unique<RootStateHolders>();
        WidgetOrchestrator& orchestrator = registerOrchestrator();
        TestAwait::awaitTask(first->scopeContext().setCurrent(QStringLiteral("s1")));
        first.reset();
        RootStateHolders second;
        TestAwait::awaitTask(orchestrator.resetForTeamSwitch());
        QVERIFY(!orchestrator.scope());
        TestAwait::awaitTask(second.scopeContext().setCurrent(QStringLiteral("s1")));

        QCOMPARE(orchestrator.scope(), std::optional<QString>(QStringLiteral("s1")));
        QCOMPARE(m_announced, QStringList({"s1", "s1"}));
    }
};

KELD_TEST(TestScopeOrchestrator);
#include "tst_scope_orchestrator.moc"

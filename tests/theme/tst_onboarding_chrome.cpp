#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "repositories/onboarding_repository.h"
#include "services/engines/simulated_onboarding_routes.h"
#include "services/net/onboarding_http_override.h"
#include "services/stores/preferences_store.h"
#include "state/navigation_sink.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/debug_console_mount.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/shell/onboarding_skip_action.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/toast_log.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

QWidget* strip(const QString& name, int height)
{
    auto* widget = new QWidget;
    widget->setObjectName(name);
    widget->setFixedHeight(height);
    widget->setMinimumWidth(300);
    return widget;
}

QStringList actionNames(const PageTopBar* bar)
{
    QStringList names;
    for (const QPointer<QWidget>& action : bar->actions()) {
        names.append(action ? action->objectName() : QString());
    }
    return names;
}

// A window with an overlay host showing `shell` as its page.
struct OnboardingChromeStage {
    QWidget window;
    OverlayHost* host = new OverlayHost;

    OnboardingChromeStage(QWidget* page, QSize size)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        host->setPage(page);
        window.resize(size);
        window.show();
    }
};

} // namespace

class TestOnboardingChrome final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_navigations;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        ToastLog::clear();
        m_navigations.clear();
        NavigationSink::instance().setHandler(
            [this](const QString& location) { m_navigations.append(location); });
        OnboardingRepository::setSessionRefreshForTesting([]() -> QCoro::Task<void> { co_return; });
    }

    void cleanup()
    {
        OnboardingHttpOverride::clear();
        OnboardingRepository::setSessionRefreshForTesting({});
        NavigationSink::instance().setHandler({});
        m_dir.reset();
    }

    void topBarActions_data()
    {
        QTest::addColumn<bool>("showSkip");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("without skip")
            << false << QStringList{"ThemeToggleAction", "TerminalToggleAction", "HelpAction"};
        QTest::newRow("with skip") << true
                                   << QStringList{"OnboardingSkipAction", "ThemeToggleAction",
                                                  "TerminalToggleAction", "HelpAction"};
    }
    void topBarActions()
    {
        QFETCH(bool, showSkip);
        QFETCH(QStringList, actions);
        int backs = 0;
        OnboardingChromeShell shell(
            {.showBack = true, .onBack = [&backs] { ++backs; }, .showSkip = showSkip});
        PageTopBar* bar = shell.topBar();
        QCOMPARE(actionNames(bar), actions);
        QVERIFY(!bar->titleLabel());
        QVERIFY(!bar->leading());
        QVERIFY(bar->backButton() && bar->backButton()->hasOnBack());
        QCOMPARE(bar->backButton()->fallbackRoute(), QStringLiteral("/dashboard"));
        QVERIFY(shell.consoleMount());
    }

    void withoutStripsTheBodyFollowsTheBar()
    {
        auto* body = new QWidget;
        auto* shell = new OnboardingChromeShell({.body = body});
        OnboardingChromeStage stage(shell, {900, 700});
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QTRY_COMPARE(body->y(), shell->topBar()->geometry().bottom() + 1);
        QCOMPARE(body->height(), shell->height() - shell->topBar()->height());
    }

    void ingestionStripFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("floats");
        QTest::newRow("narrow: under the progress strip") << 839 << false;
        QTest::newRow("expanded: bottom-left corner") << 840 << true;
    }
    void ingestionStripFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, floats);
        auto* progress = strip(QStringLiteral("Progress"), 40);
        auto* ingestion = strip(QStringLiteral("Ingestion"), 60);
        auto* body = new QWidget;
        auto* shell = new OnboardingChromeShell(
            {.body = body, .progressStrip = progress, .ingestionStrip = ingestion});
        // Starts on the other side of the breakpoint and crosses it, as a resized window does.
        OnboardingChromeStage stage(shell, {floats ? 700 : 1100, 700});
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QTRY_COMPARE(shell->ingestionFloats(), !floats);
        stage.window.resize(width, 700);
        QTRY_COMPARE(shell->ingestionFloats(), floats);
        QTRY_COMPARE(shell->width(), width);
        QCOMPARE(progress->y(), shell->topBar()->height());
        if (floats) {
            QTRY_COMPARE(ingestion->geometry().bottomLeft(), QPoint(16, shell->height() - 16 - 1));
            QTRY_COMPARE(body->y(), progress->geometry().bottom() + 1);
        } else {
            QTRY_COMPARE(ingestion->y(), progress->geometry().bottom() + 1);
            QTRY_COMPARE(body->y(), ingestion->geometry().bottom() + 1);
        }
    }

    void skipForNowEndsTheDemonstration_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("home");
        QTest::newRow("expanded") << 1000 << "/dashboard";
        QTest::newRow("narrow") << 700 << "/unified-home";
    }
    void skipForNowEndsTheDemonstration()
    {
        QFETCH(int, width);
        QFETCH(QString, home);
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        OnboardingHttpOverride::set(&DioClient::instance());
        auto* shell = new OnboardingChromeShell({.showSkip = true});
        OnboardingChromeStage stage(shell, {width, 700});
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        auto* skip = shell->findChild<OnboardingSkipAction*>();
        skip->skipForNow();
        QVERIFY(!OnboardingHttpOverride::isActive());
        QCOMPARE(m_navigations, QStringList{home});
        QVERIFY(service.fake.requests().isEmpty());
    }

    void completingOnboarding_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("left");
        QTest::newRow("do not show again") << "dont_show" << 200 << "user_skipped" << true;
        QTest::newRow("finished already") << "finished" << 200 << "user_already_done" << true;
        QTest::newRow("service failure") << "dont_show" << 500 << "user_skipped" << false;
    }
    void completingOnboarding()
    {
        QFETCH(QString, entry);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QFETCH(bool, left);
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("PUT", QStringLiteral("/onboarding/complete"),
                        status == 200 ? FakeService::Reply::json({{"data", {{"completed", true}}}})
                                      : FakeService::Reply::empty(status));
        auto* shell = new OnboardingChromeShell({.showSkip = true});
        OnboardingChromeStage stage(shell, {1000, 700});
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        auto* skip = shell->findChild<OnboardingSkipAction*>();
        QTRY_VERIFY(skip->isVisible());
        QTest::mouseClick(skip, Qt::LeftButton);
        OverlayHost::Entry* menuEntry = stage.host->topEntry(OverlayHost::Layer::popup);
        QVERIFY(menuEntry);
        auto* menu = menuEntry->content()->findChild<ElegantPopupMenu*>();
        if (!menu) {
            menu = qobject_cast<ElegantPopupMenu*>(menuEntry->content());
        }
        QVERIFY(menu);
        const int row = entry == QLatin1String("dont_show") ? 1 : 2;
        QTRY_VERIFY(menu->rowWidget(row)->isVisible());
        QTest::mouseClick(menu->rowWidget(row), Qt::LeftButton);
        QVERIFY(skip->isBusy());
        QVERIFY(!skip->isEnabled());
        QTRY_COMPARE(service.fake.requests().size(), 1);
        const nlohmann::ordered_json sent = service.fake.requests().first().json();
        QCOMPARE(QString::fromStdString(sent.value("reason", std::string())), reason);
        if (left) {
            QTRY_COMPARE(m_navigations, QStringList{QStringLiteral("/dashboard")});
            QVERIFY(skip->isBusy());
            QVERIFY(ToastLog::entries().isEmpty());
        } else {
            QTRY_VERIFY(!skip->isBusy());
            QVERIFY(skip->isEnabled());
            QVERIFY(m_navigations.isEmpty());
            QCOMPARE(ToastLog::entries().size(), 1);
            QCOMPARE(ToastLog::entries().first().title,
                     QStringLiteral("Could not update onboarding. Please try again."));
            QCOMPARE(ToastLog::entries().first().variant, ToastVariant::error);
        }
    }

    void aSecondCompletionWhileBusyDoesNothing()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("PUT", QStringLiteral("/onboarding/complete"),
                        FakeService::Reply::json({{"data", nlohmann::ordered_json::object()}}));
        auto* shell = new OnboardingChromeShell({.showSkip = true});
        OnboardingChromeStage stage(shell, {1000, 700});
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        auto* skip = shell->findChild<OnboardingSkipAction*>();
        QCoro::Task<void> first = skip->completeAndLeave(QStringLiteral("user_skipped"));
        TestAwait::awaitTask(skip->completeAndLeave(QStringLiteral("user_already_done")));
        TestAwait::awaitTask(std::move(first));
        QCOMPARE(m_navigations, QStringList{QStringLiteral("/dashboard")});
        QCOMPARE(service.fake.requests().size(), 1);
    }

    // During a demonstration both completions only end it: nothing reaches the account.
    void completingDuringADemonstrationOnlyEndsIt_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("do not show again") << "user_skipped";
        QTest::newRow("finished already") << "user_already_done";
    }
    void completingDuringADemonstrationOnlyEndsIt()
    {
        QFETCH(QString, reason);
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), true);
        auto* shell = new OnboardingChromeShell({.showSkip = true});
        OnboardingChromeStage stage(shell, {1000, 700});
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        auto* skip = shell->findChild<OnboardingSkipAction*>();
        TestAwait::awaitTask(skip->completeAndLeave(reason));
        QVERIFY(!OnboardingHttpOverride::isActive());
        QCOMPARE(m_navigations, QStringList{QStringLiteral("/dashboard")});
        QVERIFY(!skip->isBusy());
        QVERIFY(service.fake.requests().isEmpty());
    }
};

KELD_TEST(TestOnboardingChrome);
#include "tst_onboarding_chrome.moc"

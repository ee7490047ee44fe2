#include "app/compact_window_hook.h"
#include "support/message_capture.h"
#include "support/scripted_router.h"
#include "support/test_registry.h"

#include "services/stores/preferences_store.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <stdexcept>

// Compact mode on a real top-level window: the hook finds the window around its anchor, and the
// controller shrinks it to an always-on-top 400 × 600 and brings it back.
class TestCompactWindowHook final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
    }

    void enterAndExitOnARealWindow()
    {
        QWidget window;
        window.setWindowFlag(Qt::FramelessWindowHint, true);
        window.setMinimumSize(480, 400);
        window.setGeometry(120, 80, 1100, 760);
        auto* anchor = new QWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect full = window.geometry();

        ScriptedRouter router(QStringLiteral("/tasks"));
        CompactModeController controller(PreferencesStore::instance());
        controller.setWindow(std::make_unique<CompactWindowHook>(anchor));
        controller.setRouter(&router);

        QVERIFY(controller.enter());
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The other flags stay, and the window is shown again after the change of flags.
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window.isVisible());
        QCOMPARE(window.size(), CompactModeController::kCompactSize);
        QCOMPARE(window.minimumSize(), CompactModeController::kCompactMinimumSize);
        QCOMPARE(router.location(), QStringLiteral("/compact"));

        controller.exit();
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), full);
        QCOMPARE(window.minimumSize(), CompactModeController::kRestoredMinimumSize);
        QCOMPARE(router.location(), QStringLiteral("/tasks"));
    }

    void aMaximizedWindowComesBackMaximized()
    {
        QWidget window;
        window.setGeometry(60, 40, 900, 700);
        auto* anchor = new QWidget(&window);
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CompactWindowHook hook(anchor);
        QVERIFY(hook.isMaximized());

        ScriptedRouter router;
        CompactModeController controller(PreferencesStore::instance());
        controller.setWindow(std::make_unique<CompactWindowHook>(anchor));
        controller.setRouter(&router);
        QVERIFY(controller.enter());
        QVERIFY(!window.isMaximized());
        QCOMPARE(window.size(), CompactModeController::kCompactSize);
        controller.exit();
        QVERIFY(window.isMaximized());
    }

    void aWindowThatWentAwayIsLoggedNotFollowed()
    {
        auto window = std::make_unique<QWidget>();
        auto* anchor = new QWidget(window.get());
        window->resize(800, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        ScriptedRouter router(QStringLiteral("/notes"));
        CompactModeController controller(PreferencesStore::instance());
        controller.setWindow(std::make_unique<CompactWindowHook>(anchor));
        controller.setRouter(&router);
        QVERIFY(controller.enter());
        window.reset();

        MessageCapture capture;
        controller.exit();
        QVERIFY(!controller.isCompact());
        QCOMPARE(router.location(), QStringLiteral("/compact"));
        QCOMPARE(capture.lines.filter(QStringLiteral("[CompactModeController]")),
                 QStringList{
                     QStringLiteral("[CompactModeController] exit() failed: the window is gone")});
    }
};

KELD_TEST(TestCompactWindowHook);
#include "tst_compact_window_hook.moc"

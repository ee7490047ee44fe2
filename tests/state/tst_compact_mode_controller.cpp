#include "support/message_capture.h"
#include "support/scripted_router.h"
#include "support/test_registry.h"

#include "services/stores/preferences_store.h"
#include "state/auth_state.h"
#include "state/compact_mode_controller.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

const QString kCompactModeKey = QString::fromLatin1(CompactModeController::kRestoreBoundsKey);

// What the window was asked, in order; a step named in `failOn` throws instead.
struct CompactModeScript {
    QStringList calls;
    QRect bounds{100, 50, 1280, 800};
    bool maximized = false;
    QRect available{0, 0, 1920, 1040};
    QString failOn;
};

class CompactModeFakeWindow final : public CompactModeWindow {
public:
    explicit CompactModeFakeWindow(CompactModeScript& script)
        : m_script(script)
    {
    }

    QRect normalBounds() const override { return m_script.bounds; }
    bool isMaximized() const override { return m_script.maximized; }
    QRect availableArea() const override { return m_script.available; }
    void setAlwaysOnTop(bool on) override { step(QStringLiteral("onTop=%1").arg(on)); }
    void setMinimumSize(QSize size) override
    {
        step(QStringLiteral("minimum=%1x%2").arg(size.width()).arg(size.height()));
    }
    void setBounds(const QRect& bounds) override
    {
        step(QStringLiteral("bounds=%1,%2 %3x%4")
                 .arg(bounds.x())
                 .arg(bounds.y())
                 .arg(bounds.width())
                 .arg(bounds.height()));
        m_script.bounds = bounds;
        m_script.maximized = false;
    }
    void maximize() override
    {
        step(QStringLiteral("maximize"));
        m_script.maximized = true;
    }

private:
    void step(const QString& call) const
    {
        if (!m_script.failOn.isEmpty() && call.startsWith(m_script.failOn)) {
            throw std::runtime_error("refused by the window manager");
        }
        m_script.calls.append(call);
    }

    CompactModeScript& m_script;
};

} // namespace

class TestCompactModeController final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    CompactModeScript m_script;
    std::unique_ptr<ScriptedRouter> m_router;
    std::unique_ptr<CompactModeController> m_controller;

    // A controller in compact mode (entered from "/goals") whose window calls are forgotten.
    void enterFromGoals()
    {
        m_router = std::make_unique<ScriptedRouter>(QStringLiteral("/goals?view=board"));
        m_controller->setRouter(m_router.get());
        QVERIFY(m_controller->enter());
        m_script.calls.clear();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        m_script = CompactModeScript{};
        m_router = std::make_unique<ScriptedRouter>();
        m_controller = std::make_unique<CompactModeController>(PreferencesStore::instance());
        m_controller->setWindow(std::make_unique<CompactModeFakeWindow>(m_script));
        m_controller->setRouter(m_router.get());
    }
    void cleanup()
    {
        m_controller.reset();
        m_router.reset();
    }

    void enterRecordsTheFullWindowAndShrinks_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QString>("record");
        QTest::newRow("normal window")
            << false << R"({"x":100,"y":50,"width":1280,"height":800,"maximized":false})";
        QTest::newRow("maximized window keeps its normal bounds")
            << true << R"({"x":100,"y":50,"width":1280,"height":800,"maximized":true})";
    }
    void enterRecordsTheFullWindowAndShrinks()
    {
        QFETCH(bool, maximized);
        QFETCH(QString, record);
        m_script.maximized = maximized;
        m_router = std::make_unique<ScriptedRouter>(QStringLiteral("/conversation/c-1?from=inbox"));
        m_controller->setRouter(m_router.get());
        QSignalSpy changed(m_controller.get(), &CompactModeController::changed);
        QVERIFY(m_controller->enter());
        QCOMPARE(PreferencesStore::instance().getString(kCompactModeKey), record);
        QCOMPARE(m_controller->returnRoute(), QStringLiteral("/conversation/c-1?from=inbox"));
        // 400 × 600 at the top right of the free area, 24 in.
        QCOMPARE(m_script.calls, (QStringList{QStringLiteral("minimum=320x400"),
                                              QStringLiteral("bounds=1496,24 400x600"),
                                              QStringLiteral("onTop=1")}));
        QVERIFY(m_controller->isCompact());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_router->visited(), QStringList{QStringLiteral("/compact")});

        // Once compact, entering again changes nothing.
        m_script.calls.clear();
        QVERIFY(!m_controller->enter());
        QCOMPARE(m_script.calls, QStringList());
        QCOMPARE(changed.count(), 1);
    }

    void exitRestores_data()
    {
        QTest::addColumn<bool>("withRecord");
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("fromGoals");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("went");
        QTest::addColumn<QString>("diagnostic");
        const QStringList lift{QStringLiteral("onTop=0"), QStringLiteral("minimum=400x600")};
        QTest::newRow("no record: lift, minimum and the dashboard")
            << false << QString() << false << lift << "/dashboard" << QString();
        QTest::newRow("record with maximized: bounds first, then maximize")
            << true << R"({"x":10,"y":20,"width":900,"height":700,"maximized":true})" << true
            << (lift +
                QStringList{QStringLiteral("bounds=10,20 900x700"), QStringLiteral("maximize")})
            << "/goals?view=board" << QString();
        QTest::newRow("maximized absent reads as false")
            << true << R"({"x":10.4,"y":20,"width":900,"height":700})" << true
            << (lift + QStringList{QStringLiteral("bounds=10,20 900x700")}) << "/goals?view=board"
            << QString();
        QTest::newRow("not JSON still leaves and navigates")
            << true << "not json" << false << lift << "/dashboard"
            << "[CompactModeController] bounds restore parse failed: ";
        QTest::newRow("a list is no record")
            << true << "[1,2,3]" << false << lift << "/dashboard"
            << "[CompactModeController] bounds restore parse failed: not a JSON object";
        QTest::newRow("a text where a number belongs leaves the bounds")
            << true << R"({"x":"10","y":20,"width":900,"height":700,"maximized":true})" << true
            << lift << "/goals?view=board"
            << "[CompactModeController] bounds restore parse failed: missing or non-numeric \"x\"";
    }
    void exitRestores()
    {
        QFETCH(bool, withRecord);
        QFETCH(QString, record);
        QFETCH(bool, fromGoals);
        QFETCH(QStringList, calls);
        QFETCH(QString, went);
        QFETCH(QString, diagnostic);
        if (fromGoals) {
            enterFromGoals();
        } else {
            // Entered from the compact page itself: nothing to return to.
            m_router = std::make_unique<ScriptedRouter>(QStringLiteral("/compact"));
            m_controller->setRouter(m_router.get());
            QVERIFY(m_controller->enter());
            m_script.calls.clear();
        }
        if (withRecord) {
            PreferencesStore::instance().setString(kCompactModeKey, record);
        } else {
            PreferencesStore::instance().remove(kCompactModeKey);
        }
        const QStringList before = m_router->visited();
        QSignalSpy changed(m_controller.get(), &CompactModeController::changed);
        MessageCapture capture;
        m_controller->exit();
        QCOMPARE(m_script.calls, calls);
        QVERIFY(!m_controller->isCompact());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_router->visited().mid(before.size()), QStringList{went});
        QCOMPARE(m_controller->returnRoute(), std::nullopt);
        const QStringList diagnostics =
            capture.lines.filter(QStringLiteral("[CompactModeController]"));
        if (diagnostic.isEmpty()) {
            QCOMPARE(diagnostics, QStringList());
        } else {
            QCOMPARE(diagnostics.size(), 1);
            QVERIFY2(diagnostics.first().startsWith(diagnostic), qPrintable(diagnostics.first()));
        }
        // exit() reads the record and leaves it for the next time.
        QCOMPARE(PreferencesStore::instance().contains(kCompactModeKey), withRecord);
    }

    void exitWhenNotCompactDoesNothing()
    {
        PreferencesStore::instance().setString(kCompactModeKey,
                                               R"({"x":1,"y":2,"width":3,"height":4})");
        QSignalSpy changed(m_controller.get(), &CompactModeController::changed);
        m_controller->exit();
        QCOMPARE(m_script.calls, QStringList());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_router->visited(), QStringList());
    }

    void aFailingWindowEndsCompactModeWithoutNavigating_data()
    {
        QTest::addColumn<QString>("failOn");
        QTest::newRow("always-on-top refused") << "onTop";
        QTest::newRow("minimum size refused") << "minimum";
    }
    void aFailingWindowEndsCompactModeWithoutNavigating()
    {
        QFETCH(QString, failOn);
        enterFromGoals();
        const QStringList before = m_router->visited();
        m_script.failOn = failOn;
        QSignalSpy changed(m_controller.get(), &CompactModeController::changed);
        MessageCapture capture;
        m_controller->exit();
        QVERIFY(!m_controller->isCompact());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_router->visited(), before);
        QCOMPARE(capture.lines.filter(QStringLiteral("[CompactModeController]")),
                 QStringList{QStringLiteral(
                     "[CompactModeController] exit() failed: refused by the window manager")});
    }

    // Signing out while compact: the full window comes back where it was recorded, nothing is
    // left to return to, and the sign-out's own navigation is the only one.
    void signingOutRestoresTheWindowWithoutNavigating()
    {
        authState().setAuthenticated(true);
        enterFromGoals();
        PreferencesStore::instance().setString(
            kCompactModeKey, R"({"x":10,"y":20,"width":1280,"height":800,"maximized":true})");
        const QStringList before = m_router->visited();
        QSignalSpy changed(m_controller.get(), &CompactModeController::changed);
        authState().setAuthenticated(false);
        QCOMPARE(
            m_script.calls,
            (QStringList{QStringLiteral("onTop=0"), QStringLiteral("minimum=400x600"),
                         QStringLiteral("bounds=10,20 1280x800"), QStringLiteral("maximize")}));
        QVERIFY(!m_controller->isCompact());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_router->visited(), before);
        QCOMPARE(m_controller->returnRoute(), std::nullopt);
        // Signing in and out again while not compact touches nothing.
        m_script.calls.clear();
        authState().setAuthenticated(true);
        authState().setAuthenticated(false);
        QCOMPARE(m_script.calls, QStringList());
    }

    void enterAndExitWithoutAWindow()
    {
        m_controller->setWindow(nullptr);
        QVERIFY(!m_controller->enter());
        QVERIFY(!m_controller->isCompact());
        QCOMPARE(m_router->visited(), QStringList());
        QVERIFY(!PreferencesStore::instance().contains(kCompactModeKey));
    }

    void aFailedEnterStaysFullSize()
    {
        m_script.failOn = QStringLiteral("bounds");
        MessageCapture capture;
        QVERIFY(!m_controller->enter());
        QVERIFY(!m_controller->isCompact());
        QCOMPARE(m_controller->returnRoute(), std::nullopt);
        QCOMPARE(m_router->visited(), QStringList());
        QCOMPARE(capture.lines.filter(QStringLiteral("[CompactModeController]")),
                 QStringList{QStringLiteral(
                     "[CompactModeController] enter() failed: refused by the window manager")});
    }

    void enterThenExitComesBackWhereItWas()
    {
        m_script.maximized = true;
        enterFromGoals();
        m_controller->exit();
        QCOMPARE(
            m_script.calls,
            (QStringList{QStringLiteral("onTop=0"), QStringLiteral("minimum=400x600"),
                         QStringLiteral("bounds=100,50 1280x800"), QStringLiteral("maximize")}));
        QCOMPARE(m_router->location(), QStringLiteral("/goals?view=board"));
    }

    void compactBoundsFitTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("wide screen: top right, 24 in")
            << QRect(0, 0, 1920, 1040) << QRect(1496, 24, 400, 600);
        QTest::newRow("second screen to the left")
            << QRect(-1280, 30, 1280, 994) << QRect(-424, 54, 400, 600);
        QTest::newRow("small screen: as much as fits")
            << QRect(0, 0, 410, 500) << QRect(0, 0, 400, 500);
    }
    void compactBoundsFitTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, bounds);
        QCOMPARE(CompactModeController::compactBoundsIn(available), bounds);
    }
};

KELD_TEST(TestCompactModeController);
#include "tst_compact_mode_controller.moc"

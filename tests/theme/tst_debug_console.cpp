#include "support/test_registry.h"
#include "animation_clock.h"
#include "../services/event_waits.h"

#include "services/stores/console_log_service.h"
#include "theme/ui/shell/debug_console.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

QStringList shownTexts(const DebugConsole& console)
{
    QStringList texts;
    for (const auto& entry : console.visibleEntries()) {
        texts.append(entry.message());
    }
    return texts;
}

void logFour()
{
    auto& log = ConsoleLogService::instance();
    log.log(QStringLiteral("debug detail"), LogLevel::info, QStringLiteral("Messaging"));
    log.info(QStringLiteral("accounts: 2"));
    log.warn(QStringLiteral("disk low"));
    log.error(QStringLiteral("store broken"));
}

} // namespace

class TestDebugConsole final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init() { ConsoleLogService::instance().clear(); }
    void cleanup() { ConsoleLogService::instance().clear(); }

    void showsLinesLoggedBeforeItOpened()
    {
        logFour();
        DebugConsole console(240, {}, [] {});
        QCOMPARE(shownTexts(console), (QStringList{"[Messaging] debug detail", "accounts: 2",
                                                   "disk low", "store broken"}));
        QVERIFY(!console.emptyLabel()->isVisibleTo(&console));
    }

    void levelChipsAreAMinimum()
    {
        logFour();
        DebugConsole console(240, {}, [] {});
        console.chip(LogLevel::warning)->click();
        QCOMPARE(shownTexts(console), (QStringList{"disk low", "store broken"}));
        QCOMPARE(console.levelFilter(), std::optional<LogLevel>(LogLevel::warning));
        // The selected chip again goes back to ALL.
        console.chip(LogLevel::warning)->click();
        QCOMPARE(console.visibleEntries().size(), 4);
        QCOMPARE(console.levelFilter(), std::nullopt);
        console.chip(LogLevel::error)->click();
        console.chip(std::nullopt)->click();
        QCOMPARE(console.visibleEntries().size(), 4);
        QCOMPARE(console.chip(LogLevel::info)->text(), QStringLiteral("INF"));
        QCOMPARE(console.chip(std::nullopt)->text(), QStringLiteral("ALL"));
    }

    void filterTextMatchesTheTag()
    {
        logFour();
        DebugConsole console(240, {}, [] {});
        QTest::keyClicks(console.filterField(), QStringLiteral("messaging"));
        QCOMPARE(shownTexts(console), QStringList{"[Messaging] debug detail"});
        console.filterField()->setText(QStringLiteral("nothing like it"));
        QVERIFY(console.visibleEntries().isEmpty());
        QVERIFY(console.emptyLabel()->isVisibleTo(&console));
        QCOMPARE(console.emptyLabel()->text(), QStringLiteral("No logs yet"));
    }

    void tokensAreMaskedOnScreenAndInTheCopy()
    {
        ConsoleLogService::instance().info(
            QStringLiteral("connect wss://ai.example.com/ws?token=SECRET123&room=1"),
            QStringLiteral("Voice"));
        ConsoleLogService::instance().info(QStringLiteral("Authorization: Bearer SECRET456"));
        DebugConsole console(240, {}, [] {});
        // A bare value is masked to the end of its run, the rest of the query with it.
        QCOMPARE(shownTexts(console),
                 (QStringList{"[Voice] connect wss://ai.example.com/ws?token=***",
                              "Authorization: ***"}));
        const QModelIndex first = console.listView()->model()->index(0, 0);
        QVERIFY(!first.data().toString().contains(QStringLiteral("SECRET")));
        console.copyButton()->click();
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(!copied.contains(QStringLiteral("SECRET")));
        QVERIFY(copied.contains(QStringLiteral("[INF] [Voice] connect")));
        QCOMPARE(copied.count(u'\n'), 1);
    }

    void copyAllCopiesOnlyTheVisibleLines_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("lines");
        QTest::newRow("filter active") << QStringLiteral("disk") << 1;
        QTest::newRow("nothing visible gives an empty text") << QStringLiteral("zzz") << 0;
    }

    void copyAllCopiesOnlyTheVisibleLines()
    {
        QFETCH(QString, filter);
        QFETCH(int, lines);
        logFour();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        DebugConsole console(240, {}, [] {});
        console.filterField()->setText(filter);
        console.copyButton()->click();
        const QString copied = QApplication::clipboard()->text();
        if (lines == 0) {
            QCOMPARE(copied, QString());
        } else {
            QVERIFY(copied.endsWith(QStringLiteral(" [WRN] disk low")));
            QVERIFY(!copied.contains(u'\n'));
        }
    }

    void copiedLastsFromTheLastCopy()
    {
        DebugConsole console(240, {}, [] {});
        console.copyButton()->click();
        QVERIFY(console.isCopied());
        QCOMPARE(console.copyButton()->toolTip(), QStringLiteral("Copied!"));
        QCOMPARE(console.copiedTimer()->interval(), 1500);
        QTRY_VERIFY_WITH_TIMEOUT(console.copiedTimer()->remainingTime() < 1200, 1000);
        const int beforeSecond = console.copiedTimer()->remainingTime();
        console.copyButton()->click();
        // The second copy restarts the 1.5 s.
        QVERIFY(console.copiedTimer()->remainingTime() > beforeSecond);
        QTRY_VERIFY_WITH_TIMEOUT(!console.isCopied(), 2500);
        QCOMPARE(console.copyButton()->toolTip(), QStringLiteral("Copy all"));
    }

    void dragHeights_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("asked");
        QTest::newRow("up by 1000 from 240 stops at 600") << 240.0 << -1000.0 << 600.0;
        QTest::newRow("far down stops at 120") << 240.0 << 5000.0 << 120.0;
        QTest::newRow("up by 60 grows by 60") << 240.0 << -60.0 << 300.0;
    }

    void dragHeights()
    {
        QFETCH(double, start);
        QFETCH(double, dy);
        QFETCH(double, asked);
        QCOMPARE(DebugConsole::draggedHeight(start, dy), asked);

        double reported = 0;
        QWidget frame;
        auto* console = new DebugConsole(
            start, [&reported](double h) { reported = h; }, [] {}, &frame);
        frame.resize(800, 700);
        console->setGeometry(0, 100, 800, int(start));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTest::mousePress(console, Qt::LeftButton, {}, QPoint(400, 2));
        QTest::mouseMove(console, QPoint(400, 2 + int(dy)));
        QTest::mouseRelease(console, Qt::LeftButton, {}, QPoint(400, 2 + int(dy)));
        QCOMPARE(reported, asked);
        // The console shows only what it is given.
        QCOMPARE(console->consoleHeight(), start);
    }

    void clearEmptiesAndTheNextLineIsAlone()
    {
        logFour();
        DebugConsole console(240, {}, [] {});
        console.clearButton()->click();
        QVERIFY(console.visibleEntries().isEmpty());
        QVERIFY(ConsoleLogService::instance().logs().isEmpty());
        ConsoleLogService::instance().info(QStringLiteral("fresh line"));
        QTRY_COMPARE_WITH_TIMEOUT(shownTexts(console), QStringList{"fresh line"}, 1000);
    }

    void autoScrollFollowsOnlyWhileOn()
    {
        for (int i = 0; i < 200; ++i) {
            ConsoleLogService::instance().info(QStringLiteral("line %1").arg(i));
        }
        DebugConsole console(240, {}, [] {});
        console.resize(800, 240);
        console.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console));
        QScrollBar* bar = console.listView()->verticalScrollBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 0 && bar->value() == bar->maximum(), 1000);

        console.autoScrollButton()->click();
        QVERIFY(!console.autoScroll());
        bar->setValue(10);
        ConsoleLogService::instance().info(QStringLiteral("while paused"));
        QTRY_COMPARE_WITH_TIMEOUT(console.visibleEntries().size(), 201, 1000);
        // The view has laid the new row out.
        EventWaits::runQueued();
        QCOMPARE(bar->value(), 10);
        // Turning it on again does not jump until the next line.
        console.autoScrollButton()->click();
        EventWaits::runQueued();
        QCOMPARE(bar->value(), 10);
        ConsoleLogService::instance().info(QStringLiteral("after resume"));
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), bar->maximum(), 1000);
    }

    void closeRunsTheCallback()
    {
        int closed = 0;
        DebugConsole console(240, {}, [&closed] { ++closed; });
        QCOMPARE(console.closeButton()->toolTip(), QStringLiteral("Close"));
        console.closeButton()->click();
        QCOMPARE(closed, 1);
    }
};

KELD_TEST(TestDebugConsole);
#include "tst_debug_console.moc"

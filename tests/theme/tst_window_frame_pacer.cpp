#include "support/test_registry.h"
#include "../services/event_waits.h"

#include "theme/ui/window_frame_pacer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <limits>
#include <vector>

namespace {

// Records when it was painted and which value it showed.
class PaceProbe final : public QWidget {
public:
    using QWidget::QWidget;
    int value = 0;
    int paintedValue = -1;
    std::vector<qint64> paintedAtNs;
    QElapsedTimer clock;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), value % 2 ? Qt::black : Qt::white);
        paintedValue = value;
        paintedAtNs.push_back(clock.nsecsElapsed());
    }
};

struct PaceStage {
    QWidget window;
    PaceProbe* probe = nullptr;
    QTimer ticker;

    explicit PaceStage(bool paced)
    {
        window.resize(200, 120);
        probe = new PaceProbe(&window);
        probe->setGeometry(10, 10, 100, 60);
        probe->clock.start();
        if (paced) {
            WindowFramePacer::install(&window);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // An update every 3 ms, far faster than any screen refreshes.
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(3);
        QObject::connect(&ticker, &QTimer::timeout, probe, [this] {
            ++probe->value;
            probe->update();
        });
    }

    // Runs the ticker for `ms` and returns the shortest gap between two paints in that time.
    qint64 shortestGapNs(int ms)
    {
        probe->paintedAtNs.clear();
        ticker.start();
        // A loop of its own: QTest::qWait sleeps between its passes, which would pace the
        // window by itself.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        ticker.stop();
        qint64 shortest = std::numeric_limits<qint64>::max();
        for (size_t i = 1; i < probe->paintedAtNs.size(); ++i) {
            shortest = std::min(shortest, probe->paintedAtNs[i] - probe->paintedAtNs[i - 1]);
        }
        return shortest;
    }
};

} // namespace

class TestWindowFramePacer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paintsAtMostOncePerFrame()
    {
        PaceStage unpaced(false);
        // Without pacing the window follows the ticker: the check below would catch it. A busy
        // machine can hold the ticker back for a whole run, so a few runs are allowed to show it.
        qint64 unpacedGap = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 10 && unpacedGap >= 10'000'000; ++run) {
            unpacedGap = std::min(unpacedGap, unpaced.shortestGapNs(200));
        }
        QVERIFY(unpacedGap < 10'000'000);

        PaceStage paced(true);
        auto* pacer = paced.window.findChild<WindowFramePacer*>();
        QVERIFY(pacer);
        const qint64 frame = pacer->frameNs();
        QVERIFY(frame >= 2'000'000 && frame <= 42'000'000);
        const qint64 shortest = paced.shortestGapNs(300);
        QVERIFY2(paced.probe->paintedAtNs.size() >= 3, "the paced window stopped painting");
        // A timer never fires early, so no two paints come closer than a frame (1 ms of
        // rounding allowed).
        QVERIFY2(shortest >= frame - 1'000'000,
                 qPrintable(QStringLiteral("%1 ns between two paints").arg(shortest)));
        QVERIFY(pacer->heldPaints() > 0);
    }

    void theLastUpdateIsAlwaysPainted()
    {
        PaceStage paced(true);
        paced.shortestGapNs(100);
        // The burst's last value reaches the screen although it came within a frame of the paint
        // before it.
        QTRY_COMPARE_WITH_TIMEOUT(paced.probe->paintedValue, paced.probe->value, 1000);

        // A single update after a quiet spell is painted without waiting for a frame's end. The
        // pacer reads the real time since the last paint, so a frame of it has to pass (and 2 ms
        // more for the paint's own length: the probe notes when a paint starts).
        const qint64 frame = paced.window.findChild<WindowFramePacer*>()->frameNs();
        QVERIFY(!paced.probe->paintedAtNs.empty());
        const qint64 lastPaint = paced.probe->paintedAtNs.back();
        const auto quiet = [&] {
            return paced.probe->clock.nsecsElapsed() - lastPaint > frame + 2'000'000;
        };
        QVERIFY(EventWaits::waitFor(quiet));
        const int held = paced.window.findChild<WindowFramePacer*>()->heldPaints();
        ++paced.probe->value;
        paced.probe->update();
        QTRY_COMPARE_WITH_TIMEOUT(paced.probe->paintedValue, paced.probe->value, 1000);
        QCOMPARE(paced.window.findChild<WindowFramePacer*>()->heldPaints(), held);
    }

    void installingTwiceKeepsOnePacer()
    {
        QWidget window;
        WindowFramePacer* first = WindowFramePacer::install(&window);
        QCOMPARE(WindowFramePacer::install(&window), first);
        QCOMPARE(window.findChildren<WindowFramePacer*>().size(), 1);
        QCOMPARE(WindowFramePacer::install(nullptr), nullptr);
    }
};

KELD_TEST(TestWindowFramePacer);
#include "tst_window_frame_pacer.moc"

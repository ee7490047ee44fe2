#include "support/test_registry.h"

#include "utils/shared_result.h"
#include "utils/single_flight.h"

#include <QTest>
#include <QTimer>

#include <qcorotimer.h>

#include <stdexcept>

using namespace std::chrono_literals;

class TestSingleFlight final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void concurrentCallersShareOneRun()
    {
        SingleFlight<int> flight;
        int starts = 0;
        auto op = [&]() -> QCoro::Task<int> {
            ++starts;
            QTimer t;
            t.setSingleShot(true);
            t.start(20ms);
            co_await t;
            co_return 42;
        };
        std::vector<int> results;
        auto caller = [&]() -> QCoro::Task<void> { results.push_back(co_await flight.run(op)); };
        for (int i = 0; i < 5; ++i) {
            caller();
        }
        QVERIFY(flight.isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), size_t(5), 2000);
        QCOMPARE(starts, 1);
        QCOMPARE(results, std::vector<int>(5, 42));
        QVERIFY(!flight.isRunning());
    }

    void failureReachesEveryWaiterAndNextCallStartsAfresh()
    {
        SingleFlight<void> flight;
        int starts = 0;
        auto failing = [&]() -> QCoro::Task<void> {
            ++starts;
            QTimer t;
            t.setSingleShot(true);
            t.start(10ms);
            co_await t;
            throw std::runtime_error("boom");
        };
        int failures = 0;
        auto caller = [&]() -> QCoro::Task<void> {
            try {
                co_await flight.run(failing);
            } catch (const std::runtime_error&) {
                ++failures;
            }
        };
        caller();
        caller();
        QTRY_COMPARE_WITH_TIMEOUT(failures, 2, 2000);
        QCOMPARE(starts, 1);
        caller();
        QTRY_COMPARE_WITH_TIMEOUT(failures, 3, 2000);
        QCOMPARE(starts, 2);
    }

    void timedWaitLeavesResultPendingForLaterWaiters()
    {
        SharedResult<QString> result;
        std::optional<bool> first;
        // Named lambdas: a coroutine lambda must outlive its suspensions.
        auto timedWaiter = [&]() -> QCoro::Task<void> { first = co_await result.waitFor(20ms); };
        timedWaiter();
        QTRY_VERIFY_WITH_TIMEOUT(first.has_value(), 2000);
        QCOMPARE(*first, false);
        QString later;
        auto laterWaiter = [&]() -> QCoro::Task<void> { later = co_await result.wait(); };
        laterWaiter();
        result.complete(QStringLiteral("ready"));
        QVERIFY(later.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(later, QStringLiteral("ready"), 2000);
        QString afterwards;
        auto lateWaiter = [&]() -> QCoro::Task<void> { afterwards = co_await result.wait(); };
        lateWaiter();
        QCOMPARE(afterwards, QStringLiteral("ready"));
    }
};

KELD_TEST(TestSingleFlight);
#include "tst_single_flight.moc"

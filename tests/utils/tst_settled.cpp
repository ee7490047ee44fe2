#include "support/test_registry.h"

#include "support/await_task.h"
#include "utils/settled.h"

#include <QTest>
#include <QTimer>

#include <qcorotimer.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

enum class Ending { value, failsLate, failsToStart };

// Answers 7 after a turn of the event loop, or fails after that turn.
QCoro::Task<int> sevenLater(Ending ending)
{
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0ms);
    co_await turn;
    if (ending == Ending::failsLate) {
        throw std::runtime_error("failed after a suspension");
    }
    co_return 7;
}

// No coroutine: a refusal is thrown by the call itself, before any task exists.
QCoro::Task<int> seven(Ending ending)
{
    if (ending == Ending::failsToStart) {
        throw std::invalid_argument("refused at once");
    }
    return sevenLater(ending);
}

QString whatOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

// settle(): the value or the failure of a call, whether it fails before or after it suspends;
// nothing reaches the caller as an exception.
class TestSettled final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endings_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QString>("failure");
        QTest::newRow("value after a suspension") << int(Ending::value) << true << QString();
        QTest::newRow("failure after a suspension is kept, not thrown")
            << int(Ending::failsLate) << false << QStringLiteral("failed after a suspension");
        QTest::newRow("failure to start counts as the call's")
            << int(Ending::failsToStart) << false << QStringLiteral("refused at once");
    }

    void endings()
    {
        QFETCH(int, ending);
        QFETCH(bool, hasValue);
        QFETCH(QString, failure);
        const auto how = static_cast<Ending>(ending);

        const Settled<int> settled = TestAwait::awaitTask(settle([how] { return seven(how); }));
        QCOMPARE(settled.value.has_value(), hasValue);
        if (hasValue) {
            QCOMPARE(*settled.value, 7);
        }
        QCOMPARE(settled.failure ? whatOf(settled.failure) : QString(), failure);

        // The same call without a value to read.
        auto noValue = [how]() -> QCoro::Task<void> {
            auto call = seven(how);
            co_await std::move(call);
        };
        const Settled<void> ended = TestAwait::awaitTask(settle(noValue));
        QCOMPARE(ended.failure ? whatOf(ended.failure) : QString(), failure);
    }
};

KELD_TEST(TestSettled);
#include "tst_settled.moc"

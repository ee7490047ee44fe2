#include "support/test_registry.h"

#include "app/router/page_results.h"
#include "state/navigation_sink.h"
#include "theme/ui/shell/router_navigator.h"
#include "utils/page_pop_value.h"

#include <QPointer>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs `task` and keeps what it completes with.
struct PageResultsProbe {
    bool done = false;
    std::optional<QVariant> value;

    QCoro::Task<void> await(QCoro::Task<std::optional<QVariant>> task)
    {
        value = co_await std::move(task);
        done = true;
    }
};

} // namespace

class TestPageResults final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A page popped with a value answers it; popped without one, or deleted on the stack,
    // answers nothing; a navigator going away answers nothing too.
    void answersThePoppedValue_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("pop with a value") << "value" << QVariant(u"task-7"_s);
        QTest::newRow("pop without one") << "pop" << QVariant();
        QTest::newRow("deleted on the stack") << "delete" << QVariant();
        QTest::newRow("navigator destroyed") << "navigator" << QVariant();
    }
    void answersThePoppedValue()
    {
        QFETCH(QString, leave);
        QFETCH(QVariant, expected);
        auto navigator = std::make_unique<RouterNavigator>(u"test"_s);
        auto* base = new QWidget;
        navigator->push({base});
        auto* page = new QWidget;
        PageResultsProbe probe;
        auto running = probe.await(pushPageForResult(base, page));
        QCOMPARE(navigator->topWidget(), page);
        QVERIFY(!probe.done);
        if (leave == u"value"_s) {
            PagePopValue::set(page, u"task-7"_s);
            navigator->pop();
        } else if (leave == u"pop"_s) {
            navigator->pop();
        } else if (leave == u"delete"_s) {
            delete page;
        } else {
            navigator.reset();
        }
        QTRY_VERIFY(probe.done);
        QCOMPARE(probe.value.value_or(QVariant()), expected);
    }

    // By location: the page the router lands on top is the one awaited; a location that lands
    // nothing answers at once.
    void byLocationAwaitsThePagePushed()
    {
        RouterNavigator navigator(u"test"_s);
        auto* base = new QWidget;
        navigator.push({base});
        QPointer<QWidget> pushed;
        NavigationSink::instance().setPushHandler([&](const QString& location) {
            if (location == u"/tasks/7"_s) {
                pushed = new QWidget;
                navigator.push({pushed, location});
            }
        });
        PageResultsProbe none;
        auto first = none.await(pushLocationForResult(base, u"/nowhere"_s));
        QVERIFY(none.done);
        QVERIFY(!none.value);

        PageResultsProbe probe;
        auto second = probe.await(pushLocationForResult(base, u"/tasks/7"_s));
        QVERIFY(pushed);
        QVERIFY(!probe.done);
        PagePopValue::set(pushed, 42);
        navigator.pop();
        QTRY_VERIFY(probe.done);
        QCOMPARE(probe.value.value_or(QVariant()).toInt(), 42);
        NavigationSink::instance().setPushHandler({});
    }
};

KELD_TEST(TestPageResults);
#include "tst_page_results.moc"

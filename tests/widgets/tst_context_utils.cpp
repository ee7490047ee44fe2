#include "support/test_registry.h"

#include "state/navigation_sink.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/toasts.h"
#include "widgets/common/context_utils.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <qcorotimer.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

enum class Fate { stays, closed, destroyed };

void apply(Fate fate, QWidget*& widget)
{
    switch (fate) {
    case Fate::stays:
        break;
    case Fate::closed:
        widget->close();
        break;
    case Fate::destroyed:
        delete widget;
        widget = nullptr;
        break;
    }
}

QCoro::Task<int> answerLater(bool fail)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(20ms);
    co_await timer;
    if (fail) {
        throw std::runtime_error("offline");
    }
    co_return 7;
}

} // namespace

Q_DECLARE_METATYPE(Fate)

class TestContextUtils final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ToastLog::clear();
        m_navigated.clear();
        NavigationSink::instance().setHandler(
            [this](const QString& location) { m_navigated.append(location); });
        // Toasts need the window's root overlay.
        m_widget = new OverlayHost;
        m_widget->resize(300, 200);
        m_widget->show();
    }
    void cleanup()
    {
        NavigationSink::instance().setHandler({});
        delete m_widget.data();
        ToastLog::clear();
    }

    void guardsActOnlyWhileShown_data()
    {
        QTest::addColumn<Fate>("fate");
        QTest::addColumn<bool>("acts");
        QTest::newRow("still shown") << Fate::stays << true;
        QTest::newRow("window closed") << Fate::closed << false;
        QTest::newRow("widget destroyed") << Fate::destroyed << false;
    }
    void guardsActOnlyWhileShown()
    {
        QFETCH(Fate, fate);
        QFETCH(bool, acts);
        auto* child = new QWidget(m_widget);
        QPointer<QWidget> guard(child);
        QWidget* top = m_widget;
        apply(fate, top);

        ContextUtils::safeNavigate(guard.data(), QStringLiteral("/home"));
        QWidget* executedWith = nullptr;
        ContextUtils::safeExecute(guard.data(), [&](QWidget* context) { executedWith = context; });
        ContextUtils::safeShowSnackBar(guard.data(), QStringLiteral("Saved"));

        QCOMPARE(m_navigated, acts ? QStringList{QStringLiteral("/home")} : QStringList{});
        QCOMPARE(executedWith, acts ? guard.data() : nullptr);
        QCOMPARE(ToastLog::entries().size(), acts ? 1 : 0);
    }

    void snackBarDefaultsToInfoForFourSeconds_data()
    {
        QTest::addColumn<std::optional<ToastVariant>>("variant");
        QTest::addColumn<ToastVariant>("expected");
        QTest::newRow("no variant") << std::optional<ToastVariant>() << ToastVariant::info;
        QTest::newRow("error variant")
            << std::optional<ToastVariant>(ToastVariant::error) << ToastVariant::error;
    }
    void snackBarDefaultsToInfoForFourSeconds()
    {
        QFETCH(std::optional<ToastVariant>, variant);
        QFETCH(ToastVariant, expected);
        if (variant) {
            ContextUtils::safeShowSnackBar(m_widget, QStringLiteral("Copied"), *variant);
        } else {
            ContextUtils::safeShowSnackBar(m_widget, QStringLiteral("Copied"));
        }
        const auto toasts = ToastLog::entries();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().title, QStringLiteral("Copied"));
        QCOMPARE(toasts.first().variant, expected);
        QCOMPARE(toasts.first().duration, std::chrono::milliseconds(4s));
        QVERIFY(toasts.first().actionLabels.isEmpty());
    }

    void asyncOperationReportsFailureOnlyWhileShown_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<Fate>("fate");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::addColumn<bool>("errorReported");
        QTest::newRow("success") << false << Fate::stays << std::optional<int>(7) << false;
        QTest::newRow("success after close still answers")
            << false << Fate::destroyed << std::optional<int>(7) << false;
        QTest::newRow("failure while shown") << true << Fate::stays << std::optional<int>() << true;
        QTest::newRow("failure after close")
            << true << Fate::closed << std::optional<int>() << false;
        QTest::newRow("failure after destroy")
            << true << Fate::destroyed << std::optional<int>() << false;
    }
    void asyncOperationReportsFailureOnlyWhileShown()
    {
        QFETCH(bool, fails);
        QFETCH(Fate, fate);
        QFETCH(std::optional<int>, expected);
        QFETCH(bool, errorReported);

        bool reported = false;
        std::optional<std::optional<int>> result;
        auto run = [&]() -> QCoro::Task<void> {
            result = co_await ContextUtils::safeAsyncOperation(
                m_widget.data(), answerLater(fails),
                [&reported](std::exception_ptr) { reported = true; });
        };
        auto task = run();
        QWidget* top = m_widget;
        apply(fate, top);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 2000);
        QCOMPARE(*result, expected);
        QCOMPARE(reported, errorReported);
    }

    void asyncOperationWithoutResultNeverThrows()
    {
        std::optional<bool> result;
        auto failing = []() -> QCoro::Task<void> { co_await answerLater(true); };
        auto run = [&]() -> QCoro::Task<void> {
            result = co_await ContextUtils::safeAsyncOperation(
                m_widget.data(), failing(),
                [](std::exception_ptr) { throw std::logic_error("handler broke"); });
        };
        auto task = run();
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 2000);
        QCOMPARE(*result, false);
    }

private:
    QPointer<QWidget> m_widget;
    QStringList m_navigated;
};

KELD_TEST(TestContextUtils);
#include "tst_context_utils.moc"

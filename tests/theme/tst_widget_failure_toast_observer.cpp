#include "support/test_registry.h"

#include "support/overlay_window.h"
#include "support/toast_titles.h"
#include "services/app_wide/widget_failure_bus.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/widget_failure_toast_observer.h"
#include "theme/ui/toast_log.h"

#include <QTest>

#include <chrono>

namespace {
WidgetFailure failure(const QString& moduleId, const QString& message)
{
    return WidgetFailure{moduleId, std::nullopt, std::nullopt, message};
}
} // namespace

class TestWidgetFailureToastObserver final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        WidgetFailureBus::instance().resetForTesting();
        ToastLog::clear();
        m_page = new QWidget;
        m_host = openOverlayWindow(m_page, QSize(900, 600));
        QVERIFY(m_host);
    }

    void cleanup()
    {
        delete m_host;
        WidgetFailureBus::instance().resetForTesting();
        ToastLog::clear();
    }

    void twoCardsInOneFrameGiveTwoWarnings()
    {
        new WidgetFailureToastObserver(m_page);
        WidgetFailureBus::instance().announce(
            failure(QStringLiteral("weekly_pulse-report"), QStringLiteral("Service error")));
        WidgetFailureBus::instance().announce(
            failure(QStringLiteral("cash_flow"), QStringLiteral("Timed out")));
        // Shown after the current frame, not while the bus delivers.
        QVERIFY(ToastLog::entries().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(shownToastTitles(),
                                  (QStringList{QStringLiteral("Weekly Pulse Report could not load"),
                                               QStringLiteral("Cash Flow could not load")}),
                                  1000);
        const QList<ToastRecord> records = ToastLog::entries();
        QCOMPARE(records.at(0).message, QStringLiteral("Service error"));
        QCOMPARE(records.at(1).message, QStringLiteral("Timed out"));
        for (const ToastRecord& record : records) {
            QCOMPARE(record.variant, ToastVariant::warning);
            QCOMPARE(record.duration, std::chrono::milliseconds(6000));
        }
    }

    void sameCardAgainShowsNoSecondToast()
    {
        new WidgetFailureToastObserver(m_page);
        WidgetFailureBus::instance().announce(failure(QStringLiteral("news"), QStringLiteral("x")));
        QTRY_COMPARE_WITH_TIMEOUT(shownToastTitles(),
                                  QStringList{QStringLiteral("News could not load")}, 1000);
        WidgetFailureBus::instance().announce(failure(QStringLiteral("news"), QStringLiteral("y")));
        QCoreApplication::processEvents();
        QCOMPARE(shownToastTitles(), QStringList{QStringLiteral("News could not load")});
    }

    void observerGoneBeforeNextFrameShowsNothing()
    {
        auto* observer = new WidgetFailureToastObserver(m_page);
        WidgetFailureBus::instance().announce(failure(QStringLiteral("news"), QStringLiteral("x")));
        delete observer;
        // A later observer proves the frame has passed.
        new WidgetFailureToastObserver(m_page);
        WidgetFailureBus::instance().announce(
            failure(QStringLiteral("pulse"), QStringLiteral("y")));
        QTRY_COMPARE_WITH_TIMEOUT(shownToastTitles(),
                                  QStringList{QStringLiteral("Pulse could not load")}, 1000);
    }

private:
    OverlayHost* m_host = nullptr;
    QWidget* m_page = nullptr;
};

KELD_TEST(TestWidgetFailureToastObserver);
#include "tst_widget_failure_toast_observer.moc"

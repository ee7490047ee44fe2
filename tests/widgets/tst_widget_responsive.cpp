#include "support/test_registry.h"

#include "theme/ui/common/widget_responsive.h"

#include <QTest>
#include <QWidget>

class TestWidgetResponsive final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsTheWindowNotThePanel_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<LayoutBreakpoint>("breakpoint");
        QTest::newRow("desktop window") << 840 << LayoutBreakpoint::expanded;
        QTest::newRow("narrow window") << 700 << LayoutBreakpoint::medium;
    }
    void followsTheWindowNotThePanel()
    {
        QFETCH(int, windowWidth);
        QFETCH(LayoutBreakpoint, breakpoint);
        QWidget window;
        window.resize(windowWidth, 500);
        auto* panel = new QWidget(&window);
        panel->setGeometry(0, 0, 400, 500);
        auto* control = new QWidget(panel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(WidgetResponsive::getBreakpoint(control), breakpoint);
        QCOMPARE(WidgetResponsive::windowWidth(control), double(windowWidth));
        QCOMPARE(WidgetResponsive::isWindowExpanded(control),
                 breakpoint == LayoutBreakpoint::expanded);
        QCOMPARE(WidgetResponsive::isExpanded(control), breakpoint == LayoutBreakpoint::expanded);
    }
};

KELD_TEST(TestWidgetResponsive);
#include "tst_widget_responsive.moc"

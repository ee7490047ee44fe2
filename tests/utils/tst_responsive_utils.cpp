#include "support/test_registry.h"

#include "utils/layout_breakpoint.h"
#include "utils/responsive_utils.h"

#include <QTest>

class TestResponsiveUtils final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void breakpointForWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<LayoutBreakpoint>("expected");
        QTest::newRow("just under medium") << 599.9 << LayoutBreakpoint::compact;
        QTest::newRow("medium starts at 600") << 600.0 << LayoutBreakpoint::medium;
        QTest::newRow("just under expanded") << 839.9 << LayoutBreakpoint::medium;
        QTest::newRow("expanded starts at 840") << 840.0 << LayoutBreakpoint::expanded;
        QTest::newRow("no width") << 0.0 << LayoutBreakpoint::compact;
    }
    void breakpointForWidth()
    {
        QFETCH(double, width);
        QFETCH(LayoutBreakpoint, expected);
        QCOMPARE(ResponsiveUtils::breakpointForWidth(width), expected);
        QCOMPARE(ResponsiveUtils::isExpandedWidth(width), expected == LayoutBreakpoint::expanded);
    }

    void logicalWidth_data()
    {
        QTest::addColumn<double>("physical");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("expected");
        QTest::newRow("1680 physical at ratio 2") << 1680.0 << 2.0 << 840.0;
        QTest::newRow("fractional ratio") << 1260.0 << 1.5 << 840.0;
        QTest::newRow("ratio 1") << 839.0 << 1.0 << 839.0;
        QTest::newRow("broken ratio counts as 1") << 900.0 << 0.0 << 900.0;
    }
    void logicalWidth()
    {
        QFETCH(double, physical);
        QFETCH(double, ratio);
        QFETCH(double, expected);
        QCOMPARE(ResponsiveUtils::logicalWidth(physical, ratio), expected);
    }

    void textForm()
    {
        QCOMPARE(breakpointName(LayoutBreakpoint::compact),
                 QStringLiteral("LayoutBreakpoint.compact"));
        QCOMPARE(breakpointName(LayoutBreakpoint::medium),
                 QStringLiteral("LayoutBreakpoint.medium"));
        QCOMPARE(breakpointName(LayoutBreakpoint::expanded),
                 QStringLiteral("LayoutBreakpoint.expanded"));
    }
};

KELD_TEST(TestResponsiveUtils);
#include "tst_responsive_utils.moc"

#include "support/test_registry.h"

#include "utils/page_transitions.h"

#include <QTest>

#include <chrono>

using namespace std::chrono_literals;
using Platform = PageTransitions::Platform;

Q_DECLARE_METATYPE(PageTransition)

class TestPageTransitions final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timesAndShapes_data()
    {
        QTest::addColumn<PageTransition>("transition");
        QTest::addColumn<int>("forwardMs");
        QTest::addColumn<int>("reverseMs");
        QTest::addColumn<QPointF>("offsetFrom");
        QTest::addColumn<double>("scaleFrom");
        QTest::addColumn<bool>("fades");
        QTest::newRow("fade is shorter forward")
            << PageTransitions::fade() << 250 << 300 << QPointF() << 1.0 << true;
        QTest::newRow("slide from right")
            << PageTransitions::slideFromRight() << 300 << 300 << QPointF(1, 0) << 1.0 << false;
        QTest::newRow("slide from left")
            << PageTransitions::slideFromLeft() << 300 << 300 << QPointF(-1, 0) << 1.0 << false;
        QTest::newRow("scale") << PageTransitions::scale() << 300 << 300 << QPointF() << 0.8
                               << true;
        QTest::newRow("desktop platform fades for 300 ms")
            << PageTransitions::platformAware(Platform::windows) << 300 << 300 << QPointF() << 1.0
            << true;
        QTest::newRow("iOS slides") << PageTransitions::platformAware(Platform::iOS) << 300 << 300
                                    << QPointF(1, 0) << 1.0 << false;
        QTest::newRow("Android slides and fades")
            << PageTransitions::platformAware(Platform::android) << 300 << 300 << QPointF(1, 0)
            << 1.0 << true;
    }
    void timesAndShapes()
    {
        QFETCH(PageTransition, transition);
        QFETCH(int, forwardMs);
        QFETCH(int, reverseMs);
        QFETCH(QPointF, offsetFrom);
        QFETCH(double, scaleFrom);
        QFETCH(bool, fades);
        QCOMPARE(transition.forward, std::chrono::milliseconds(forwardMs));
        QCOMPARE(transition.reverse, std::chrono::milliseconds(reverseMs));
        QCOMPARE(transition.offsetAt(0.0), offsetFrom);
        QCOMPARE(transition.offsetAt(1.0), QPointF());
        QCOMPARE(transition.scaleAt(0.0), scaleFrom);
        QCOMPARE(transition.scaleAt(1.0), 1.0);
        QCOMPARE(transition.opacityAt(0.0), fades ? 0.0 : 1.0);
        QCOMPARE(transition.opacityAt(1.0), 1.0);
    }

    void curves_data()
    {
        QTest::addColumn<QEasingCurve>("curve");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected");
        // Reference values of the cubic Bézier curves at x = t.
        QTest::newRow("ease-in-out is symmetric") << PageTransitions::easeInOut() << 0.5 << 0.5;
        QTest::newRow("ease-in-out starts slowly") << PageTransitions::easeInOut() << 0.25 << 0.129;
        QTest::newRow("legacy standard is ahead at the middle")
            << PageTransitions::legacyStandard() << 0.5 << 0.776;
    }
    void curves()
    {
        QFETCH(QEasingCurve, curve);
        QFETCH(double, t);
        QFETCH(double, expected);
        QVERIFY2(qAbs(curve.valueForProgress(t) - expected) < 0.01,
                 qPrintable(QString::number(curve.valueForProgress(t))));
    }

    void androidFadeIsDoneAfterThirtyPercent()
    {
        const auto transition = PageTransitions::platformAware(Platform::android);
        QCOMPARE(transition.opacityAt(0.15), 0.5);
        QCOMPARE(transition.opacityAt(0.3), 1.0);
        QCOMPARE(transition.opacityAt(0.6), 1.0);
    }

    void scaleOpacityIsLinear() { QCOMPARE(PageTransitions::scale().opacityAt(0.25), 0.25); }
};

KELD_TEST(TestPageTransitions);
#include "tst_page_transitions.moc"

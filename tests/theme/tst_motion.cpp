#include "support/test_registry.h"

#include "theme/motion.h"
#include "theme/ui/motion_curves.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

class TestMotion final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }

    void transitionsRunOrLandAtOnce_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<int>("expectedDuration");
        QTest::newRow("motion on") << false << 220;
        QTest::newRow("less motion") << true << 0;
    }

    void transitionsRunOrLandAtOnce()
    {
        QFETCH(bool, reduced);
        QFETCH(int, expectedDuration);
        ReducedMotion::instance().setReducedForTesting(reduced);
        QCOMPARE(Motion::reduced(), reduced);
        QCOMPARE(Motion::duration(220), expectedDuration);

        QVariantAnimation animation;
        QList<double> seen;
        connect(&animation, &QVariantAnimation::valueChanged, this,
                [&seen](const QVariant& v) { seen << v.toDouble(); });
        QSignalSpy finished(&animation, &QAbstractAnimation::finished);
        Motion::run(&animation, 0.0, 1.0, 220, easeOutCurve());
        QCOMPARE(animation.duration(), expectedDuration);
        if (reduced) {
            // At once, on the end value, with no frame in between.
            QCOMPARE(finished.count(), 1);
            QCOMPARE(seen.last(), 1.0);
        } else {
            QCOMPARE(animation.state(), QAbstractAnimation::Running);
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 2000);
            QCOMPARE(seen.last(), 1.0);
        }
    }

    void changeIsAnnounced()
    {
        QSignalSpy changed(&ReducedMotion::instance(), &ReducedMotion::changed);
        ReducedMotion::instance().setReducedForTesting(true);
        ReducedMotion::instance().setReducedForTesting(true);
        ReducedMotion::instance().setReducedForTesting(std::nullopt);
        QCOMPARE(changed.count(), 2);
    }
};

KELD_TEST(TestMotion);
#include "tst_motion.moc"

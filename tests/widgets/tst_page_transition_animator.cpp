#include "support/test_registry.h"

#include "theme/ui/shell/page_transition_animator.h"
#include "utils/page_transitions.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using Direction = PageTransitionAnimator::Direction;

Q_DECLARE_METATYPE(PageTransition)

class TestPageTransitionAnimator final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endsWithOnlyTheNewPageFillingTheHost_data()
    {
        QTest::addColumn<PageTransition>("transition");
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<QRect>("movingStartsAt");
        QTest::newRow("slide in from the right")
            << PageTransitions::slideFromRight() << Direction::forward << QRect(400, 0, 400, 300);
        QTest::newRow("slide out to the left on pop")
            << PageTransitions::slideFromLeft() << Direction::reverse << QRect(0, 0, 400, 300);
        QTest::newRow("fade in") << PageTransitions::fade() << Direction::forward
                                 << QRect(0, 0, 400, 300);
        QTest::newRow("scale in from the centre")
            << PageTransitions::scale() << Direction::forward << QRect(40, 30, 320, 240);
    }
    void endsWithOnlyTheNewPageFillingTheHost()
    {
        QFETCH(PageTransition, transition);
        QFETCH(Direction, direction);
        QFETCH(QRect, movingStartsAt);
        QWidget host;
        host.resize(400, 300);
        auto* from = new QWidget(&host);
        auto* to = new QWidget(&host);
        to->hide();
        host.show();
        PageTransitionAnimator animator(&host);
        QSignalSpy finished(&animator, &PageTransitionAnimator::finished);

        animator.run(from, to, transition, direction);
        QWidget* moving = direction == Direction::forward ? to : from;
        QVERIFY(animator.isRunning());
        QCOMPARE(moving->geometry(), movingStartsAt);
        QCOMPARE(moving->graphicsEffect() != nullptr, transition.fades);
        QVERIFY(from->isVisible());
        QVERIFY(to->isVisible());

        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 2000);
        QVERIFY(!animator.isRunning());
        QVERIFY(to->isVisible());
        QVERIFY(!from->isVisible());
        QCOMPARE(to->geometry(), host.rect());
        QCOMPARE(from->geometry(), host.rect());
        QVERIFY(!to->graphicsEffect());
        QVERIFY(!from->graphicsEffect());
    }

    void newRunJumpsTheRunningOneToItsEnd()
    {
        QWidget host;
        host.resize(400, 300);
        auto* first = new QWidget(&host);
        auto* second = new QWidget(&host);
        auto* third = new QWidget(&host);
        host.show();
        PageTransitionAnimator animator(&host);
        QSignalSpy finished(&animator, &PageTransitionAnimator::finished);

        animator.run(first, second, PageTransitions::fade(), Direction::forward);
        animator.run(second, third, PageTransitions::fade(), Direction::forward);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!first->isVisible());
        QVERIFY(!second->graphicsEffect());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 2000);
        QVERIFY(!second->isVisible());
        QVERIFY(third->isVisible());
    }
};

KELD_TEST(TestPageTransitionAnimator);
#include "tst_page_transition_animator.moc"

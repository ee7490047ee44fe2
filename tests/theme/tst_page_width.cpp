#include "support/test_registry.h"

#include "theme/ui/centered_on_desktop.h"
#include "theme/ui/elegant/form_card.h"
#include "theme/ui/page_width_band.h"
#include "theme/ui/scroll_gutters.h"
#include "theme/zoom_scope.h"
#include "utils/page_band_width.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

namespace {

// A scroll area with `rows` rows of 40 px, so it has something to scroll.
QScrollArea* makeList(int rows, QWidget* parent = nullptr)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setMinimumHeight(rows * 40);
    area->setWidget(content);
    return area;
}

// As the window system delivers it: only such wheel events travel up to the parents.
void sendWheel(QWidget* target, QPoint at, QPoint angleDelta, QPoint pixelDelta = {})
{
    QWheelEvent event(QPointF(at), QPointF(target->mapToGlobal(at)), pixelDelta, angleDelta,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestPageWidth final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bandRule_data();
    void bandRule();
    void centeredOnDesktop_data();
    void centeredOnDesktop();
    void pageWidthBand_data();
    void pageWidthBand();
    void guttersScrollTheList_data();
    void guttersScrollTheList();
    void guttersPickTheFirstScrollableBreadthFirst();
    void formCardMeasures();
};

void TestPageWidth::bandRule_data()
{
    QTest::addColumn<double>("available");
    QTest::addColumn<double>("maxWidth");
    QTest::addColumn<double>("gutter");
    QTest::addColumn<double>("band");
    QTest::newRow("wide list held to the widest band") << 1600.0 << 1280.0 << 96.0 << 1280.0;
    QTest::newRow("1000 leaves the gutters") << 1000.0 << 1280.0 << 96.0 << 808.0;
    QTest::newRow("narrower than the gutters takes its full width")
        << 150.0 << 1280.0 << 96.0 << 150.0;
    QTest::newRow("exactly the gutters falls back to the full width")
        << 192.0 << 1280.0 << 96.0 << 192.0;
    QTest::newRow("form width with small gutters") << 1000.0 << 820.0 << 48.0 << 820.0;
    QTest::newRow("no gutter") << 1000.0 << 1376.0 << 0.0 << 1000.0;
}

void TestPageWidth::bandRule()
{
    QFETCH(double, available);
    QFETCH(double, maxWidth);
    QFETCH(double, gutter);
    QFETCH(double, band);
    QCOMPARE(pageBandWidth(available, maxWidth, gutter), band);
}

void TestPageWidth::centeredOnDesktop_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<double>("maxWidth");
    QTest::addColumn<double>("gutter");
    QTest::addColumn<QRect>("child");
    QTest::newRow("wide window, form band") << 1000 << 820.0 << 48.0 << QRect(90, 0, 820, 300);
    QTest::newRow("wide window, default band")
        << 1600 << 1280.0 << 96.0 << QRect(160, 0, 1280, 300);
    QTest::newRow("840 is wide") << 840 << 1280.0 << 96.0 << QRect(96, 0, 648, 300);
    QTest::newRow("839 leaves the child unwrapped")
        << 839 << 820.0 << 48.0 << QRect(0, 0, 839, 300);
}

void TestPageWidth::centeredOnDesktop()
{
    QFETCH(int, windowWidth);
    QFETCH(double, maxWidth);
    QFETCH(double, gutter);
    QFETCH(QRect, child);
    auto* content = new QWidget;
    CenteredOnDesktop centred(content, maxWidth, gutter);
    centred.resize(windowWidth, 300);
    centred.show();
    QVERIFY(QTest::qWaitForWindowExposed(&centred));
    QCOMPARE(content->geometry(), child);
}

void TestPageWidth::pageWidthBand_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QRect>("child");
    QTest::newRow("1600 gives 1280 centred") << 1600 << 1.0 << QRect(160, 0, 1280, 400);
    QTest::newRow("1000 keeps the full width: no gutter") << 1000 << 1.0 << QRect(0, 0, 1000, 400);
    QTest::newRow("the band grows with the zoom") << 1600 << 1.1 << QRect(96, 0, 1408, 400);
}

void TestPageWidth::pageWidthBand()
{
    QFETCH(int, width);
    QFETCH(double, zoom);
    QFETCH(QRect, child);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget;
    auto* band = new PageWidthBand(page);
    layout->addWidget(band);
    ZoomScope::setFactor(&window, zoom);
    window.resize(width, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(page->geometry(), child, 500);
    ZoomScope::clear(&window);
}

void TestPageWidth::guttersScrollTheList_data()
{
    QTest::addColumn<QString>("where"); // "gutter" or "list"
    QTest::addColumn<int>("startAt");   // -1: the end of the list
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPoint>("pixels");
    // The expected change of the list's offset; -2: any positive; -3: what the same event does
    // to the same list standing alone (the gutters add nothing).
    QTest::addColumn<int>("moved");
    QTest::newRow("wheel down over the left gutter scrolls the list")
        << QStringLiteral("gutter") << 0 << QPoint(0, -120) << QPoint() << -2;
    QTest::newRow("trackpad: fingers up scroll down by the pan")
        << QStringLiteral("gutter") << 0 << QPoint(0, -30) << QPoint(0, -30) << 30;
    QTest::newRow("trackpad: fingers down at the top do nothing")
        << QStringLiteral("gutter") << 0 << QPoint(0, 30) << QPoint(0, 30) << 0;
    QTest::newRow("at the end of the list nothing more")
        << QStringLiteral("gutter") << -1 << QPoint(0, -120) << QPoint() << 0;
    QTest::newRow("over the list only the list scrolls, once")
        << QStringLiteral("list") << 0 << QPoint(0, -120) << QPoint() << -3;
    QTest::newRow("over the list at its end nothing more")
        << QStringLiteral("list") << -1 << QPoint(0, -120) << QPoint() << 0;
}

void TestPageWidth::guttersScrollTheList()
{
    QFETCH(QString, where);
    QFETCH(int, startAt);
    QFETCH(QPoint, angle);
    QFETCH(QPoint, pixels);
    QFETCH(int, moved);
    QScrollArea* list = makeList(100);
    PageWidthBand band(list);
    band.resize(1600, 400);
    band.show();
    QVERIFY(QTest::qWaitForWindowExposed(&band));
    QScrollBar* bar = list->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(startAt < 0 ? bar->maximum() : startAt);
    const int before = bar->value();

    if (where == QStringLiteral("gutter")) {
        // The gutter is the band's own area left of the list.
        QWidget* target = band.childAt(20, 200);
        QVERIFY(target);
        QVERIFY(!list->isAncestorOf(target) && target != list);
        // What reaches the gutters when the empty area under the pointer passes the event on.
        ScrollGutters* gutters = band.gutters();
        sendWheel(gutters, gutters->mapFrom(&band, QPoint(20, 200)), angle, pixels);
    } else {
        QWidget* viewport = list->viewport();
        sendWheel(viewport, QPoint(100, 100), angle, pixels);
    }
    const int change = bar->value() - before;
    if (moved == -3) {
        std::unique_ptr<QScrollArea> alone(makeList(100));
        alone->resize(1280, 400);
        alone->show();
        QVERIFY(QTest::qWaitForWindowExposed(alone.get()));
        sendWheel(alone->viewport(), QPoint(100, 100), angle, pixels);
        QVERIFY(alone->verticalScrollBar()->value() > 0);
        QCOMPARE(change, alone->verticalScrollBar()->value());
    } else if (moved == -2) {
        QVERIFY2(change > 0, qPrintable(QString::number(change)));
    } else {
        QCOMPARE(change, moved);
    }
}

void TestPageWidth::guttersPickTheFirstScrollableBreadthFirst()
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    QScrollArea* first = makeList(100);
    // The second list stands one level higher than a third list nested in a box.
    auto* box = new QWidget;
    auto* boxLayout = new QVBoxLayout(box);
    QScrollArea* nested = makeList(100);
    boxLayout->addWidget(nested);
    row->addWidget(box);
    row->addWidget(first);
    ScrollGutters gutters(content);
    gutters.resize(800, 300);
    gutters.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gutters));
    QCOMPARE(gutters.findScrollable(), first);
    QVERIFY(gutters.scrollBy(50));
    QCOMPARE(first->verticalScrollBar()->value(), 50);
    QCOMPARE(nested->verticalScrollBar()->value(), 0);
    QVERIFY(!gutters.scrollBy(0));

    ScrollGutters empty(new QWidget);
    empty.resize(400, 200);
    QCOMPARE(empty.findScrollable(), nullptr);
    QVERIFY(!empty.scrollBy(40));
}

void TestPageWidth::formCardMeasures()
{
    FormCard card(new QWidget);
    QCOMPARE(card.padding(), QMarginsF(16, 16, 16, 16));
    QCOMPARE(card.radius(), 6.0);
    QCOMPARE(card.elevation(), ElegantElevation::standard);
}

KELD_TEST(TestPageWidth);
#include "tst_page_width.moc"

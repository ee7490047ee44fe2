#include "support/test_registry.h"

#include "support/image_compare.h"
#include "support/pooled_threads.h"
#include "theme/box_decoration.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <QRegion>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <functional>

using ImageCompare::canvas;
using ImageCompare::largestDifference;

namespace {
// `image` with the outlines of `shadows` around `box` drawn straight onto it, under a painter
// moved by `translation`: what a picture of the shadows stands in for.
QImage paintedOutlines(QImage image, const QPointF& translation, const QRectF& box,
                       const CornerRadii& radius, const QList<BoxShadow>& shadows)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(translation);
    for (const BoxShadow& shadow : shadows) {
        BoxDecoration::paintShadowOutlines(painter, box, radius, shadow);
    }
    painter.end();
    return image;
}
} // namespace

class TestBoxDecoration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shadowsFromPicturesMatchTheirOutlines_data();
    void shadowsFromPicturesMatchTheirOutlines();
    void longShadowsArePaintedOnThePaintingThread_data();
    void longShadowsArePaintedOnThePaintingThread();
    void keptBoxesPaintAsTheDirectPath_data();
    void keptBoxesPaintAsTheDirectPath();
    void aTallCardsFirstPaintStaysOnThePaintingThread_data();
    void aTallCardsFirstPaintStaysOnThePaintingThread();
    void tallFillsAndBordersAreTheirOnePaint_data();
    void tallFillsAndBordersAreTheirOnePaint();
    void shadowsDrawnAheadAreTheOnesPainted_data();
    void shadowsDrawnAheadAreTheOnesPainted();
};

void TestBoxDecoration::shadowsFromPicturesMatchTheirOutlines_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<CornerRadii>("radius");
    QTest::addColumn<QList<BoxShadow>>("shadows");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPointF>("translation");
    QTest::addColumn<QColor>("background");
    // How many steps a channel may differ by: black outlines round once per pixel; faint
    // coloured ones lose a few steps more, kept premultiplied in eight bits on the clear picture.
    QTest::addColumn<int>("tolerance");

    const QList<BoxShadow> card{{QColor(0, 0, 0, 20), QPointF(0, 4), 24, 0},
                                {QColor(0, 0, 0, 10), QPointF(0, 1), 3, 0}};
    const QList<BoxShadow> skewed{{QColor(40, 10, 90, 60), QPointF(-6, 8), 18, -4}};
    const QColor light(250, 248, 244);
    const QColor dark(24, 24, 28);
    QTest::newRow("card at one device pixel per point")
        << QRectF(40, 40, 400, 300) << CornerRadii::all(16) << card << 1.0 << QPointF() << light
        << 1;
    // The same shadows on another size reuse the cached picture, stretched further.
    QTest::newRow("a wider box of the same shadows")
        << QRectF(40, 40, 600, 160) << CornerRadii::all(16) << card << 1.0 << QPointF() << light
        << 1;
    QTest::newRow("two device pixels per point") << QRectF(40, 40, 400, 300) << CornerRadii::all(16)
                                                 << card << 2.0 << QPointF() << light << 1;
    QTest::newRow("a box at a fraction of a pixel")
        << QRectF(40.5, 39.25, 400, 300) << CornerRadii::all(16) << card << 1.0 << QPointF()
        << light << 1;
    QTest::newRow("a painter moved to the box's place")
        << QRectF(0, 0, 360, 240) << CornerRadii::all(12) << card << 1.0 << QPointF(53, 47) << light
        << 1;
    QTest::newRow("corners of their own, an inset, an offset and colour on dark")
        << QRectF(50, 50, 380, 280) << CornerRadii{20, 4, 0, 12} << skewed << 1.0 << QPointF()
        << dark << 4;
    // Boxes too small to be cut are drawn from a picture of their own size.
    QTest::newRow("a box too small to be cut")
        << QRectF(40, 40, 90, 60) << CornerRadii::all(16) << card << 1.0 << QPointF() << light << 1;
    QTest::newRow("a smaller box of the same shadows, which has a picture of its own")
        << QRectF(40, 40, 70, 50) << CornerRadii::all(16) << card << 1.0 << QPointF() << light << 1;
    QTest::newRow("a small box at a fraction of a pixel, two device pixels per point")
        << QRectF(40.5, 39.75, 64, 48) << CornerRadii::all(12) << card << 2.0 << QPointF() << light
        << 1;
    QTest::newRow("a small box with corners of its own, in colour on dark")
        << QRectF(60, 60, 80, 56) << CornerRadii{20, 4, 0, 12} << skewed << 1.0 << QPointF(3, 5)
        << dark << 4;
    // Too low to be cut, yet still under the size limit of a picture of its own.
    QTest::newRow("a long, low box")
        << QRectF(40, 40, 640, 30) << CornerRadii::all(8) << card << 1.0 << QPointF() << light << 1;
    // Cut along one direction only: a card wide enough to be cut across but too low to be cut
    // down (its picture keeps the card's height), and the other way round.
    QTest::newRow("a wide card too low to be cut down")
        << QRectF(40, 40, 620, 100) << CornerRadii::all(16) << card << 1.0 << QPointF() << light
        << 1;
    QTest::newRow("a tall, narrow box") << QRectF(40, 40, 90, 330) << CornerRadii::all(16) << card
                                        << 1.0 << QPointF() << light << 1;
    // A card as long as a whole list, of which the canvas shows a stretch of its sides only.
    QTest::newRow("a card far longer than the canvas")
        << QRectF(40, -3000, 400, 9000) << CornerRadii::all(16) << card << 1.0 << QPointF() << light
        << 1;
    QTest::newRow("a card far longer than the canvas, two device pixels per point")
        << QRectF(40, -3000, 400, 9000) << CornerRadii::all(16) << card << 2.0 << QPointF(0, 7)
        << light << 1;
    // A length with a fraction of a pixel is never cut: the picture keeps it, at its fraction.
    QTest::newRow("a control's thumb a fraction of a pixel high, cut across only")
        << QRectF(40, 40, 120, 32.8) << CornerRadii::all(16.4)
        << QList<BoxShadow>{{QColor(0, 0, 0, 20), QPointF(0, 2), 8, 0}} << 1.0 << QPointF() << light
        << 1;
    QTest::newRow("a card a fraction of a pixel wide, cut down only")
        << QRectF(40, 40, 300.5, 200) << CornerRadii::all(16) << card << 1.0 << QPointF() << light
        << 1;
    QTest::newRow("a small box of fractions at a fraction of a pixel, two device pixels per point")
        << QRectF(40.5, 39.25, 63.3, 31.7) << CornerRadii{20, 4, 0, 12} << skewed << 2.0
        << QPointF(3, 5) << dark << 4;
    QTest::newRow("a wide, low card at a fraction of a pixel, two device pixels per point")
        << QRectF(40.5, 40.25, 300, 60) << CornerRadii{20, 4, 0, 12} << skewed << 2.0
        << QPointF(3, 5) << dark << 4;
}

// The pictures stand in for the outlines, cut in nine or whole: the same pixels but for rounding,
// at any size, scale, sub-pixel place and painter position, with the area under the box left
// alone. A corner or edge put in the wrong place differs by tens of steps.
void TestBoxDecoration::shadowsFromPicturesMatchTheirOutlines()
{
    QFETCH(QRectF, box);
    QFETCH(CornerRadii, radius);
    QFETCH(QList<BoxShadow>, shadows);
    QFETCH(double, ratio);
    QFETCH(QPointF, translation);
    QFETCH(QColor, background);
    QFETCH(int, tolerance);

    const QSize size(720, 420);
    QImage fromPicture = canvas(size, ratio, background);
    const BoxDecoration decoration{.fill = Qt::transparent, .radius = radius, .shadows = shadows};
    {
        QPainter painter(&fromPicture);
        painter.translate(translation);
        decoration.paint(painter, box);
    }
    const QImage fromOutlines =
        paintedOutlines(canvas(size, ratio, background), translation, box, radius, shadows);
    QVERIFY(fromPicture != canvas(size, ratio, background));
    const int difference = largestDifference(fromPicture, fromOutlines);
    QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
}

// The raster engine hands a copy of a hundred spans or more to its pool of threads and waits for
// them, which on a busy machine holds a frame up for a free core: a card's long edges are copied
// on the painting thread, under the paint region's clip and without, and still land where the
// outlines would. A box a fraction of a pixel tall is not cut across, so the rows along its top
// and bottom are copied whole, and a small one is copied whole: under a clip of columns side by
// side each of their rows is a span to a column.
void TestBoxDecoration::longShadowsArePaintedOnThePaintingThread_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QRegion>("region");
    QTest::newRow("two rectangles apart")
        << QRectF(40, 30, 400, 820) << QRegion(0, 100, 720, 300) + QRegion(400, 500, 120, 250);
    const QRegion columns = QRegion(0, 0, 150, 900) + QRegion(160, 20, 100, 860) +
                            QRegion(270, 0, 100, 900) + QRegion(380, 40, 200, 800);
    QTest::newRow("columns side by side, box cut along its width only")
        << QRectF(60, 100, 400, 300.5) << columns;
    QTest::newRow("columns side by side, box too small to cut")
        << QRectF(100.5, 200.5, 180.5, 180.5) << columns;
}

void TestBoxDecoration::longShadowsArePaintedOnThePaintingThread()
{
    QFETCH(QRectF, box);
    QFETCH(QRegion, region);
    const QList<BoxShadow> card{{QColor(0, 0, 0, 20), QPointF(0, 4), 24, 0},
                                {QColor(0, 0, 0, 10), QPointF(0, 1), 3, 0}};
    const BoxDecoration decoration{
        .fill = Qt::white, .radius = CornerRadii::all(16), .shadows = card};
    const QColor background(250, 248, 244);
    const QSize size(720, 900);
    // The first paint makes the shadows' picture, which may use the pool; the pool's idle
    // threads are then let go, so that a new one would show.
    QImage warm = canvas(size, 1.0, background);
    {
        QPainter painter(&warm);
        decoration.paint(painter, box);
    }
    QThreadPool::globalInstance()->waitForDone();
    const QSet<QString> before = pooledThreads();
    QImage whole = canvas(size, 1.0, background);
    QImage clipped = canvas(size, 1.0, background);
    {
        QPainter painter(&whole);
        decoration.paint(painter, box);
    }
    {
        QPainter painter(&clipped);
        painter.setClipRegion(region);
        decoration.paint(painter, box);
    }
    QVERIFY2(before.contains(pooledThreads()), "a pooled thread was started");
    // Inside the clip the clipped paint is the whole one; outside it nothing was painted.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb expected =
                region.contains(QPoint(x, y)) ? whole.pixel(x, y) : background.rgb();
            if (clipped.pixel(x, y) != expected) {
                QFAIL(qPrintable(QStringLiteral("differs at %1,%2").arg(x).arg(y)));
            }
        }
    }
}

void TestBoxDecoration::keptBoxesPaintAsTheDirectPath_data()
{
    QTest::addColumn<BoxDecoration>("decoration");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPointF>("translation");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QColor>("background");
    // How many steps a channel may differ by: a fill alone lands on the same bytes; a border over
    // it is composed on the clear picture first, which rounds its blended edge pixels once more.
    QTest::addColumn<int>("tolerance");

    const QList<BoxShadow> card{{QColor(0, 0, 0, 20), QPointF(0, 4), 24, 0},
                                {QColor(0, 0, 0, 10), QPointF(0, 1), 3, 0}};
    const QColor light(250, 248, 244);
    const QColor dark(24, 24, 28);
    const BoxDecoration plain{.fill = QColor(255, 255, 255), .radius = CornerRadii::all(6)};
    BoxDecoration accent = plain;
    accent.borderColor = QColor(214, 69, 65, 71);
    accent.borderWidth = 1;
    BoxDecoration shadowed = plain;
    shadowed.shadows = card;
    const BoxDecoration night{.fill = QColor(36, 36, 42), .radius = CornerRadii::all(6)};
    // The measures of a card at 150 %.
    const BoxDecoration zoomed{.fill = QColor(255, 255, 255),
                               .borderColor = QColor(214, 69, 65, 71),
                               .borderWidth = 1.5,
                               .radius = CornerRadii::all(9)};
    const BoxDecoration corners{.fill = QColor(30, 90, 200, 180), .radius = {14, 2, 0, 8}};

    QTest::newRow("a card's fill")
        << plain << QRectF(40, 30, 560, 72) << 1.0 << QPointF() << 1.0 << light << 0;
    QTest::newRow("a card's fill and accent border")
        << accent << QRectF(40, 30, 560, 72) << 1.0 << QPointF() << 1.0 << light << 1;
    QTest::newRow("a card with its shadows")
        << shadowed << QRectF(40, 30, 560, 72) << 1.0 << QPointF() << 1.0 << light << 0;
    QTest::newRow("dark") << night << QRectF(40, 30, 560, 72) << 1.0 << QPointF() << 1.0 << dark
                          << 0;
    QTest::newRow("zoomed measures")
        << zoomed << QRectF(40, 30, 600, 108) << 1.0 << QPointF() << 1.0 << light << 1;
    QTest::newRow("two device pixels per point")
        << accent << QRectF(40, 30, 280, 72) << 2.0 << QPointF() << 1.0 << light << 1;
    QTest::newRow("a painter moved by whole pixels")
        << accent << QRectF(0, 0, 300, 64) << 1.0 << QPointF(37, 51) << 1.0 << light << 1;
    QTest::newRow("translucent, with corners of its own")
        << corners << QRectF(40, 30, 320, 90) << 1.0 << QPointF() << 1.0 << dark << 0;
    // Where a copy would not land on the same pixels the box is painted directly.
    QTest::newRow("a box at a fraction of a pixel")
        << accent << QRectF(40.5, 30.25, 300, 64) << 1.0 << QPointF() << 1.0 << light << 0;
    QTest::newRow("a painter moved by a fraction of a pixel")
        << accent << QRectF(40, 30, 300, 64) << 1.0 << QPointF(0.5, 0) << 1.0 << light << 0;
    QTest::newRow("a translucent painter")
        << accent << QRectF(40, 30, 300, 64) << 1.0 << QPointF() << 0.5 << light << 0;
    QTest::newRow("a box too large to keep")
        << plain << QRectF(10, 10, 700, 400) << 1.0 << QPointF() << 1.0 << light << 0;
}

// A box copied from its kept picture, painted twice (the picture made, then found), looks as
// paint() draws it; a picture kept under the wrong key or placed wrongly differs by far more
// than a step.
void TestBoxDecoration::keptBoxesPaintAsTheDirectPath()
{
    QFETCH(BoxDecoration, decoration);
    QFETCH(QRectF, box);
    QFETCH(double, ratio);
    QFETCH(QPointF, translation);
    QFETCH(double, opacity);
    QFETCH(QColor, background);
    QFETCH(int, tolerance);

    const QSize size(720, 420);
    QImage direct = canvas(size, ratio, background);
    {
        QPainter painter(&direct);
        painter.translate(translation);
        painter.setOpacity(opacity);
        decoration.paint(painter, box);
    }
    QVERIFY(direct != canvas(size, ratio, background));
    for (int round = 0; round < 2; ++round) {
        QImage kept = canvas(size, ratio, background);
        {
            QPainter painter(&kept);
            painter.translate(translation);
            painter.setOpacity(opacity);
            decoration.paintKept(painter, box);
        }
        const int difference = largestDifference(kept, direct);
        QVERIFY2(difference <= tolerance,
                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(difference)));
    }
}

// The sign-in card's first paint made some seventy hand-overs to the raster engine's pool: its
// shadows' picture (each outline a ring as tall as the picture, a few hand-overs each) and its fill
// and border (a span to each of hundreds of rows). The picture is now drawn on a thread of that
// pool in one hand-over (the engine hands over nothing drawn there), and the fill and border go
// in bands of rows: the first paint starts one pooled thread at most, where a single hand-over of
// the engine's starts one for each of its two or more parts (the pool is given room for them),
// and a paint from the kept picture starts none, whether the card fills the paint or only part
// of it is repainted. Each row's shadows are its own (a colour no other test uses), so their
// picture is made by its first paint. At more than one device pixel to a point the rows across
// the top of a border's rounded corner hold dozens of spans each, which no band of rows keeps
// under the engine's limit: those rows paint the fill and the shadows only.
void TestBoxDecoration::aTallCardsFirstPaintStaysOnThePaintingThread_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRegion>("region");
    QTest::addColumn<int>("tint");
    QTest::addColumn<double>("border");
    QTest::newRow("one device pixel per point") << 1.0 << QRegion() << 1 << 1.0;
    QTest::newRow("two device pixels per point") << 2.0 << QRegion() << 2 << 0.0;
    QTest::newRow("a pixel and a half per point") << 1.5 << QRegion() << 3 << 0.0;
    QTest::newRow("a part of it repainted")
        << 1.0 << QRegion(0, 200, 720, 40) + QRegion(380, 500, 60, 300) << 4 << 1.0;
}

void TestBoxDecoration::aTallCardsFirstPaintStaysOnThePaintingThread()
{
    QFETCH(double, ratio);
    QFETCH(QRegion, region);
    QFETCH(int, tint);
    QFETCH(double, border);
    const BoxDecoration card{.fill = QColor(255, 255, 255, 235),
                             .borderColor = QColor(120, 110, 100, 60),
                             .borderWidth = border,
                             .radius = CornerRadii::all(20),
                             .shadows = {{QColor(tint, 0, 30, 24), QPointF(0, 12), 48, 0},
                                         {QColor(0, 0, 0, 12), QPointF(0, 2), 6, 0}}};
    const QColor background(250, 248, 244);
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(std::max(threads, 8));
    const auto restore = qScopeGuard([pool, threads] { pool->setMaxThreadCount(threads); });
    const auto paint = [&] {
        QImage image = canvas(QSize(720, 900), ratio, background);
        QPainter painter(&image);
        if (!region.isEmpty()) {
            painter.setClipRegion(region);
        }
        card.paint(painter, QRectF(100, 60, 440, 700));
        painter.end();
        return image;
    };
    pool->waitForDone();
    const QSet<QString> beforeFirst = pooledThreads();
    const QImage first = paint();
    QVERIFY2((pooledThreads() - beforeFirst).size() <= 1,
             "the first paint handed more than its shadows' picture to the pool");
    QVERIFY(first != canvas(QSize(720, 900), ratio, background));
    pool->waitForDone();
    const QSet<QString> beforeSecond = pooledThreads();
    QCOMPARE(paint(), first);
    QVERIFY2(beforeSecond.contains(pooledThreads()), "a pooled thread was started");
}

// A tall box's fill and border, painted in bands of rows where the bands line up with the
// device's rows, lay the bytes that filling and stroking its outline at once lays: at whole and
// fractional pixel ratios, at a fraction of a pixel and under a clip. Under a painter moved by a
// fraction of a device pixel, or turned, the box is painted at once.
void TestBoxDecoration::tallFillsAndBordersAreTheirOnePaint_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QRegion>("clip");
    QTest::newRow("one to one") << 1.0 << QRectF(40, 30, 400, 820) << QTransform() << QRegion();
    QTest::newRow("twice the pixels")
        << 2.0 << QRectF(40, 30, 400, 820) << QTransform() << QRegion();
    QTest::newRow("a pixel and a half")
        << 1.5 << QRectF(40, 30, 400, 820) << QTransform() << QRegion();
    QTest::newRow("at a fraction of a pixel")
        << 1.0 << QRectF(40.5, 30.25, 400, 819.5) << QTransform() << QRegion();
    QTest::newRow("under a clip of two rectangles")
        << 1.0 << QRectF(40, 30, 400, 820) << QTransform()
        << QRegion(0, 100, 720, 300) + QRegion(400, 500, 120, 250);
    QTest::newRow("moved by a fraction of a device pixel")
        << 1.0 << QRectF(40, 30, 400, 820) << QTransform::fromTranslate(0.5, 0.25) << QRegion();
    QTest::newRow("turned") << 1.0 << QRectF(140, 30, 400, 820) << QTransform().rotate(3)
                            << QRegion();
}

void TestBoxDecoration::tallFillsAndBordersAreTheirOnePaint()
{
    QFETCH(double, ratio);
    QFETCH(QRectF, box);
    QFETCH(QTransform, transform);
    QFETCH(QRegion, clip);
    const BoxDecoration decoration{.fill = QColor(30, 90, 200, 46),
                                   .borderColor = QColor(214, 69, 65, 140),
                                   .borderWidth = 1.5,
                                   .radius = CornerRadii{18, 6, 24, 0}};
    const QColor background(246, 243, 238);
    const QSize size(720, 900);
    const auto paintInto = [&](QImage& image, const std::function<void(QPainter&)>& paint) {
        QPainter painter(&image);
        painter.setTransform(transform);
        if (!clip.isEmpty()) {
            painter.setClipRegion(clip);
        }
        paint(painter);
    };
    QImage banded = canvas(size, ratio, background);
    paintInto(banded, [&](QPainter& painter) { decoration.paint(painter, box); });
    QImage once = canvas(size, ratio, background);
    paintInto(once, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(decoration.fill);
        painter.drawPath(roundedRectPath(box, decoration.radius));
        const double half = decoration.borderWidth / 2;
        CornerRadii inner = decoration.radius;
        inner.topLeft = std::max(0.0, inner.topLeft - half);
        inner.topRight = std::max(0.0, inner.topRight - half);
        inner.bottomRight = std::max(0.0, inner.bottomRight - half);
        inner.bottomLeft = std::max(0.0, inner.bottomLeft - half);
        painter.setPen(QPen(decoration.borderColor, decoration.borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedRectPath(box.adjusted(half, half, -half, -half), inner));
    });
    QVERIFY(once != canvas(size, ratio, background));
    QCOMPARE(banded, once);
}

void TestBoxDecoration::shadowsDrawnAheadAreTheOnesPainted_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPointF>("translation");
    // Where the painter was expected to be when the picture was drawn ahead.
    QTest::addColumn<QPointF>("expectedTranslation");
    QTest::addColumn<bool>("takenAsDrawn");
    // A tint of each row's own, so that no row finds a picture kept by another.
    QTest::addColumn<int>("tint");
    QTest::newRow("a card cut in nine")
        << QRectF(40, 40, 400, 300) << 1.0 << QPointF() << QPointF() << true << 41;
    QTest::newRow("a small box at two device pixels per point, on a moved painter")
        << QRectF(40, 40, 90, 60) << 2.0 << QPointF(3, 5) << QPointF(3, 5) << true << 42;
    QTest::newRow("a box at a fraction of a pixel")
        << QRectF(40.5, 39.25, 200, 120) << 1.0 << QPointF() << QPointF() << true << 43;
    // The sub-pixel phase is a part of the picture: one drawn for another phase is not taken.
    QTest::newRow("drawn ahead for another sub-pixel place")
        << QRectF(40, 40, 200, 120) << 1.0 << QPointF() << QPointF(0.5, 0) << false << 44;
}

// A picture of shadows drawn ahead on a thread of the pool is taken by the paint that follows,
// which then hands nothing to the pool, and lays the pixels that the outlines would. One drawn
// for another place is left alone and the paint draws its own.
void TestBoxDecoration::shadowsDrawnAheadAreTheOnesPainted()
{
    QFETCH(QRectF, box);
    QFETCH(double, ratio);
    QFETCH(QPointF, translation);
    QFETCH(QPointF, expectedTranslation);
    QFETCH(bool, takenAsDrawn);
    QFETCH(int, tint);
    const QList<BoxShadow> shadows{{QColor(tint, 0, 30, 20), QPointF(0, 4), 24, 0},
                                   {QColor(0, 0, 0, 10), QPointF(0, 1), 3, 0}};
    const CornerRadii radius = CornerRadii::all(16);
    const BoxDecoration decoration{.fill = Qt::transparent, .radius = radius, .shadows = shadows};
    const QColor background(250, 248, 244);
    const QSize size(720, 420);
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(std::max(threads, 8));
    const auto restore = qScopeGuard([pool, threads] { pool->setMaxThreadCount(threads); });

    pool->waitForDone();
    decoration.prepareShadows(
        box, QTransform::fromTranslate(expectedTranslation.x(), expectedTranslation.y()) *
                 QTransform::fromScale(ratio, ratio));
    // The picture is drawn, and the thread that drew it let go.
    pool->waitForDone();
    const QSet<QString> before = pooledThreads();
    QImage painted = canvas(size, ratio, background);
    {
        QPainter painter(&painted);
        painter.translate(translation);
        decoration.paint(painter, box);
    }
    QCOMPARE(before.contains(pooledThreads()), takenAsDrawn);

    const QImage fromOutlines =
        paintedOutlines(canvas(size, ratio, background), translation, box, radius, shadows);
    QVERIFY(painted != canvas(size, ratio, background));
    const int difference = largestDifference(painted, fromOutlines);
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
}

KELD_TEST(TestBoxDecoration);
#include "tst_box_decoration.moc"

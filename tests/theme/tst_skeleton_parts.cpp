#include "support/skeleton_reading.h"
#include "support/test_registry.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/kit/state_parts.h"

#include <QTest>

namespace {

// A faint gradient from the primary text colour, as the transcript placeholders are drawn.
constexpr SkeletonStyle kFading{&KeldTokens::txtPrimary, 0.6, 0.6, false, 4,
                                &KeldTokens::txtPrimary, 0.1};

} // namespace

class TestSkeletonParts final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A shape of width 0 or less reaches the block's right edge, short of it by that magnitude.
    void stretchedShapesReachTheRightEdge_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("blockWidth");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRectF>("placed");
        QTest::newRow("fixed width")
            << QRectF(10, 4, 60, 12) << 200.0 << 1.0 << QRectF(10, 4, 60, 12);
        QTest::newRow("full width") << QRectF(0, 0, 0, 14) << 200.0 << 1.0 << QRectF(0, 0, 200, 14);
        QTest::newRow("after an avatar")
            << QRectF(64, 8, 0, 14) << 300.0 << 1.0 << QRectF(64, 8, 236, 14);
        QTest::newRow("short of the edge")
            << QRectF(20, 0, -30, 10) << 200.0 << 1.0 << QRectF(20, 0, 150, 10);
        QTest::newRow("zoomed") << QRectF(10, 10, 0, 10) << 200.0 << 2.0 << QRectF(20, 20, 180, 20);
        QTest::newRow("narrower than its start")
            << QRectF(80, 0, 0, 10) << 50.0 << 1.0 << QRectF(80, 0, 0, 10);
    }
    void stretchedShapesReachTheRightEdge()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, blockWidth);
        QFETCH(double, scale);
        QFETCH(QRectF, placed);
        QCOMPARE(SkeletonShape::bar(rect).placed(blockWidth, scale), placed);
    }

    // A full-width bar is painted across the block, in both themes.
    void aFullWidthBarIsPaintedAcross()
    {
        SkeletonBlock block({SkeletonShape::bar({0, 0, 0, 20})}, SkeletonStyles::card, 20);
        block.resize(240, 20);
        const QImage painted = block.grab().toImage();
        const QRgb fill = AppTheme::tokens(&block).borderLight.rgb();
        for (const int x : {4, 120, 236}) {
            QCOMPARE(painted.pixelColor(x, 10).rgb(), fill);
        }
    }

    // With a fade role a shape runs from its fill on the left to the fainter colour on the
    // right, on a bar and on a line alike.
    void aFadingStyleShadesAcrossEachShape()
    {
        SkeletonBlock block({SkeletonShape::bar({0, 0, 0, 30})}, kFading, 30);
        block.resize(300, 30);
        SkeletonLine line(0, 30, kFading);
        line.resize(300, 30);
        for (QWidget* part : {static_cast<QWidget*>(&block), static_cast<QWidget*>(&line)}) {
            QImage image(part->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            part->render(&image);
            // The text colour is dark: the left end is darker than the right end.
            const int left = qGray(image.pixel(20, 15));
            const int right = qGray(image.pixel(280, 15));
            QVERIFY2(left + 40 < right, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        }
    }

    // The reading helper of the screen tests finds the shapes of blocks and lines, placed in the
    // root and painted.
    void theShapesReadBackPlacedAndPainted()
    {
        QWidget root;
        root.resize(300, 100);
        auto* block = new SkeletonBlock(
            {SkeletonShape::circle({0, 0, 40, 40}), SkeletonShape::bar({50, 8, 0, 12})},
            SkeletonStyles::card, 40, &root);
        block->setGeometry(10, 10, 280, 40);
        auto* line = new SkeletonLine(120, 14, SkeletonStyles::card, false, &root);
        line->setGeometry(10, 70, 120, 14);
        root.show();
        const QList<SkeletonReading::Placed> shapes = SkeletonReading::shapes(&root);
        QCOMPARE(shapes.size(), 3);
        QCOMPARE(shapes.at(0).kind, SkeletonShape::Kind::circle);
        QCOMPARE(shapes.at(0).rect, QRectF(10, 10, 40, 40));
        QCOMPARE(shapes.at(1).rect, QRectF(60, 18, 230, 12));
        QCOMPARE(shapes.at(2).rect, QRectF(10, 70, 120, 14));
        QCOMPARE(SkeletonReading::firstUnpainted(root.grab().toImage(), shapes), -1);
    }
};

KELD_TEST(TestSkeletonParts);
#include "tst_skeleton_parts.moc"

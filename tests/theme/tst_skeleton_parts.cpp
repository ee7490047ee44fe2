#include "support/skeleton_reading.h"
#include "support/test_registry.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/motion.h"
#include "theme/ui/kit/state_parts.h"

#include <QHBoxLayout>
#include <QTest>

namespace {

// A faint gradient from the primary text colour, as the transcript placeholders are drawn.
constexpr SkeletonStyle kFading{&KeldTokens::txtPrimary, 0.6, 0.6, false, 4,
                                &KeldTokens::txtPrimary, 0.1};

// An opaque fill swept by a white band, so that the band shows against it.
constexpr SkeletonStyle kSweeping{.fill = &KeldTokens::txtPrimary, .sweep = &KeldTokens::bgCard};

QImage paintedOnWhite(QWidget* part)
{
    QImage image(part->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    part->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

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

    // A shape of a fixed width stands from the left edge, from the right edge (its left then
    // the gap to it) or about the centre; held to the room on its side when it fits.
    void anchoredShapesStandFromTheirEdge_data()
    {
        using Anchor = SkeletonShape::Anchor;
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<double>("blockWidth");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QRectF>("placed");
        QTest::newRow("right edge") << QRectF(0, 2, 40, 14) << int(Anchor::right) << 300.0 << 1.0
                                    << false << QRectF(260, 2, 40, 14);
        QTest::newRow("short of the right edge") << QRectF(16, 0, 24, 24) << int(Anchor::right)
                                                 << 300.0 << 1.0 << false << QRectF(260, 0, 24, 24);
        QTest::newRow("right, zoomed") << QRectF(10, 5, 40, 10) << int(Anchor::right) << 300.0
                                       << 2.0 << false << QRectF(200, 10, 80, 20);
        QTest::newRow("centred") << QRectF(0, 0, 100, 10) << int(Anchor::centre) << 300.0 << 1.0
                                 << false << QRectF(100, 0, 100, 10);
        QTest::newRow("off the centre") << QRectF(-20, 0, 100, 10) << int(Anchor::centre) << 300.0
                                        << 1.0 << false << QRectF(80, 0, 100, 10);
        QTest::newRow("left, cut off") << QRectF(20, 0, 200, 10) << int(Anchor::left) << 100.0
                                       << 1.0 << false << QRectF(20, 0, 200, 10);
        QTest::newRow("left, fitted") << QRectF(20, 0, 200, 10) << int(Anchor::left) << 100.0 << 1.0
                                      << true << QRectF(20, 0, 80, 10);
        QTest::newRow("left, fitted with room") << QRectF(20, 0, 60, 10) << int(Anchor::left)
                                                << 300.0 << 1.0 << true << QRectF(20, 0, 60, 10);
        QTest::newRow("right, fitted") << QRectF(10, 0, 200, 10) << int(Anchor::right) << 100.0
                                       << 1.0 << true << QRectF(0, 0, 90, 10);
        QTest::newRow("centred, fitted") << QRectF(0, 0, 200, 10) << int(Anchor::centre) << 100.0
                                         << 1.0 << true << QRectF(0, 0, 100, 10);
        QTest::newRow("a stretched bar keeps its left")
            << QRectF(20, 0, 0, 10) << int(Anchor::right) << 100.0 << 1.0 << true
            << QRectF(20, 0, 80, 10);
    }
    void anchoredShapesStandFromTheirEdge()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, anchor);
        QFETCH(double, blockWidth);
        QFETCH(double, scale);
        QFETCH(bool, fits);
        QFETCH(QRectF, placed);
        const SkeletonShape shape =
            SkeletonShape::bar(rect).anchoredTo(SkeletonShape::Anchor(anchor));
        QCOMPARE(shape.placed(blockWidth, scale, 0, fits), placed);
    }

    // A right-anchored shape and a centred one are painted where they stand, nothing beside.
    void anchoredShapesArePaintedWhereTheyStand()
    {
        QWidget root;
        root.resize(300, 40);
        auto* block = new SkeletonBlock(
            {SkeletonShape::bar({0, 0, 40, 14}, 0).anchoredTo(SkeletonShape::Anchor::right),
             SkeletonShape::bar({0, 20, 100, 14}, 0).anchoredTo(SkeletonShape::Anchor::centre)},
            SkeletonStyles::card, 34, &root);
        block->setGeometry(0, 0, 300, 34);
        root.show();
        const QImage painted = paintedOnWhite(block);
        const QRgb fill = AppTheme::tokens(block).borderLight.rgb();
        const QRgb white = QColor(Qt::white).rgb();
        QCOMPARE(painted.pixelColor(290, 7).rgb(), fill);
        QCOMPARE(painted.pixelColor(250, 7).rgb(), white);
        QCOMPARE(painted.pixelColor(150, 27).rgb(), fill);
        QCOMPARE(painted.pixelColor(90, 27).rgb(), white);
        QCOMPARE(painted.pixelColor(210, 27).rgb(), white);
        const QList<SkeletonReading::Placed> shapes = SkeletonReading::shapes(&root);
        QCOMPARE(shapes.at(0).rect, QRectF(260, 0, 40, 14));
        QCOMPARE(shapes.at(1).rect, QRectF(100, 20, 100, 14));
    }

    // A row's shapes stand where a box layout of the same cells stands them: the fixed ones at
    // their width, the stretched ones sharing the room the others leave, `gap` apart; each is
    // painted there, the gaps between them left blank.
    void rowShapesShareTheRoomLeft_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("stretches"); // 0: the 28 disc
        QTest::newRow("a table's four columns") << 600 << QList<int>{0, 3, 3, 3, 2};
        QTest::newRow("three columns, narrow") << 301 << QList<int>{0, 3, 5, 2};
        QTest::newRow("a fixed cell last") << 457 << QList<int>{2, 1, 0};
    }
    void rowShapesShareTheRoomLeft()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, stretches);
        QList<SkeletonRowCell> cells;
        QWidget reference;
        auto* layout = new QHBoxLayout(&reference);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        for (int stretch : stretches) {
            cells.append({stretch == 0 ? SkeletonShape::circle({0, 0, 28, 28})
                                       : SkeletonShape::bar({0, 8, 0, 12}, 0),
                          stretch});
            auto* cell = new SkeletonLine(stretch == 0 ? 28 : 0, 12, SkeletonStyles::card);
            layout->addWidget(cell, stretch);
        }
        reference.resize(width, 28);
        reference.show();
        QWidget root;
        root.resize(width, 28);
        auto* block = new SkeletonBlock(skeletonRow(cells, 12), SkeletonStyles::card, 28, &root);
        block->setGeometry(0, 0, width, 28);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const QImage painted = paintedOnWhite(block);
        const QRgb fill = AppTheme::tokens(block).borderLight.rgb();
        const QRgb white = QColor(Qt::white).rgb();
        const QList<SkeletonLine*> expected = SkeletonReading::lines(&reference);
        for (int i = 0; i < cells.size(); ++i) {
            const QRectF placed = block->shapes().at(i).placed(width);
            const QRect cell = expected.at(i)->geometry();
            QVERIFY2(std::abs(placed.left() - cell.left()) <= 1 &&
                         std::abs(placed.right() - (cell.right() + 1)) <= 1,
                     qPrintable(QStringLiteral("%1: %2..%3 against %4..%5")
                                    .arg(i)
                                    .arg(placed.left())
                                    .arg(placed.right())
                                    .arg(cell.left())
                                    .arg(cell.right() + 1)));
            QCOMPARE(painted.pixelColor(int(placed.center().x()), int(placed.center().y())).rgb(),
                     fill);
            if (i > 0) {
                QCOMPARE(painted.pixelColor(int(placed.left()) - 6, 14).rgb(), white);
            }
        }
        QCOMPARE(block->shapes().last().placed(width).right(), double(width));
    }

    // A fitting style shortens a bar wider than a narrow block to the room it has.
    void aFittingStyleShortensBarsToTheBlock()
    {
        constexpr SkeletonStyle fitting{.fill = &KeldTokens::borderLight, .fitsWidth = true};
        QWidget root;
        root.resize(200, 20);
        auto* block =
            new SkeletonBlock({SkeletonShape::bar({10, 0, 280, 14}, 0)}, fitting, 14, &root);
        block->setGeometry(0, 0, 120, 14);
        root.show();
        QCOMPARE(SkeletonReading::shapes(&root).at(0).rect, QRectF(10, 0, 110, 14));
        QCOMPARE(block->grab().toImage().pixelColor(115, 7).rgb(),
                 AppTheme::tokens(block).borderLight.rgb());
    }

    // A sweeping style runs its band only while shown and not with less motion asked for; the
    // band is painted over each shape where the sweep stands, the shapes plain at rest.
    void aSweepingStyleShimmersWhileShown()
    {
        struct Reset {
            ~Reset() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }
        } reset;
        ReducedMotion::instance().setReducedForTesting(false);
        QWidget root;
        root.resize(200, 20);
        auto* block =
            new SkeletonBlock({SkeletonShape::bar({0, 0, 200, 20}, 0)}, kSweeping, 20, &root);
        block->setGeometry(0, 0, 200, 20);
        QVERIFY(!block->isSweeping());
        root.show();
        QVERIFY(block->isSweeping());
        root.hide();
        QVERIFY(!block->isSweeping());

        // At rest the band stands wholly left of the shape: the shape is its plain fill.
        block->setSweepForTest(-2);
        const QColor fill = AppTheme::tokens(block).txtPrimary;
        const QImage rest = paintedOnWhite(block);
        for (const int x : {5, 100, 195}) {
            QCOMPARE(rest.pixelColor(x, 10).rgb(), fill.rgb());
        }
        // In the middle of its run the band's light centre stands over the shape's centre.
        block->setSweepForTest(0);
        const QImage swept = paintedOnWhite(block);
        QVERIFY(qGray(swept.pixel(100, 10)) > qGray(fill.rgb()) + 100);
        QVERIFY(qGray(swept.pixel(100, 10)) > qGray(swept.pixel(5, 10)) + 60);

        ReducedMotion::instance().setReducedForTesting(true);
        root.show();
        QVERIFY(!block->isSweeping());
        QCOMPARE(block->sweepValue(), -2.0);
        QCOMPARE(paintedOnWhite(block).pixelColor(100, 10).rgb(), fill.rgb());
    }

    // A style that keeps room holds the block to the width its fixed bars need side by side,
    // as a row of fixed lines would; stretched bars and bars of a window's share need none.
    void aRoomKeepingBlockIsNoNarrowerThanItsBars_data()
    {
        QTest::addColumn<QList<SkeletonShape>>("shapes");
        QTest::addColumn<bool>("keepsRoom");
        QTest::addColumn<int>("minimumWidth");
        const SkeletonShape wide = SkeletonShape::bar({0, 0, 220, 14});
        const SkeletonShape figure =
            SkeletonShape::bar({0, 0, 80, 14}).anchoredTo(SkeletonShape::Anchor::right);
        QTest::newRow("without the style's room any width goes")
            << QList{wide, figure} << false << 0;
        QTest::newRow("the widest reach from the left, its gap included")
            << QList{SkeletonShape::bar({0, 8, 70, 12}), SkeletonShape::bar({182, 0, 44, 28})}
            << true << 226;
        QTest::newRow("a bar at the left and one at the right side by side")
            << QList{wide, figure} << true << 300;
        QTest::newRow("a centred bar alone")
            << QList{SkeletonShape::bar({0, 0, 90, 12}).anchoredTo(SkeletonShape::Anchor::centre)}
            << true << 90;
        QTest::newRow("stretched bars and window shares need no room")
            << QList{SkeletonShape::bar({0, 0, 0, 12}), SkeletonShape::bar({0, 0, -40, 12}),
                     SkeletonShape::windowBar(0, 0, 0.5, 12)}
            << true << 0;
    }
    void aRoomKeepingBlockIsNoNarrowerThanItsBars()
    {
        QFETCH(QList<SkeletonShape>, shapes);
        QFETCH(bool, keepsRoom);
        QFETCH(int, minimumWidth);
        static constexpr SkeletonStyle roomy{.fill = &KeldTokens::borderLight, .keepsRoom = true};
        QWidget root;
        auto* row = new QHBoxLayout(&root);
        row->setContentsMargins(0, 0, 0, 0);
        auto* block = new SkeletonBlock(shapes, keepsRoom ? roomy : SkeletonStyles::card, 28);
        row->addWidget(block);
        root.resize(40, 28);
        root.show();
        QCOMPARE(block->minimumWidth(), minimumWidth);
        QCOMPARE(block->width(), qMax(40, minimumWidth));
        QCOMPARE(root.minimumSizeHint().width(), minimumWidth);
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

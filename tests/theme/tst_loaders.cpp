#include "support/test_registry.h"

#include "theme/app_theme.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/circular_progress_painter.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/pagination/loading_indicator.h"
#include "theme/ui/pagination/pagination_loading_indicator.h"
#include "theme/ui/pagination/shimmer_list_item.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/pagination/tracker_item_skeleton.h"

#include <QTest>
#include <QVBoxLayout>

namespace {
enum class Loader { circular, shimmer, pagination, cleanSpinner };

class LoadersPage final : public QWidget {
public:
    explicit LoadersPage(bool dark = false)
    {
        AppTheme::setScopeTheme(this, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    }
};
} // namespace

class TestLoaders final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void arcStartTravelsFourFifthsOfATurn_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("startDegrees");
        QTest::newRow("start of a cycle at twelve o'clock") << 0.0 << 0.0;
        QTest::newRow("half way") << 0.5 << 144.0;
        QTest::newRow("end of a cycle at 288 degrees") << 1.0 << 288.0;
    }

    void arcStartTravelsFourFifthsOfATurn()
    {
        QFETCH(double, progress);
        const CircularProgressPainter painter(progress, QColor::fromRgba(0xFFD97548), 2);
        QTEST(painter.arcStartDegrees(), "startDegrees");
        QCOMPARE(CircularProgressPainter::arcSweepDegrees(), 108.0);
    }

    void painterRepaintsOnProgressOrColour_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("stroke");
        QTest::addColumn<bool>("repaint");
        QTest::newRow("same drawing") << 0.25 << QColor(Qt::red) << 2.0 << false;
        QTest::newRow("stroke alone does not count") << 0.25 << QColor(Qt::red) << 4.0 << false;
        QTest::newRow("progress moved") << 0.30 << QColor(Qt::red) << 2.0 << true;
        QTest::newRow("colour changed") << 0.25 << QColor(Qt::blue) << 2.0 << true;
    }

    void painterRepaintsOnProgressOrColour()
    {
        QFETCH(double, progress);
        QFETCH(QColor, color);
        QFETCH(double, stroke);
        const CircularProgressPainter previous(0.25, QColor(Qt::red), 2);
        QTEST(CircularProgressPainter(progress, color, stroke).shouldRepaint(previous), "repaint");
    }

    // With a fraction the ring shows how much is done, from the top, clockwise, and stops
    // turning; without one it turns again.
    void circularLoaderShowsAFraction()
    {
        CircularLoader loader(40, 4, QColor(Qt::black), 1200);
        loader.resize(40, 40);
        loader.show();
        QVERIFY(loader.isAnimating());
        loader.setFraction(0.5);
        QVERIFY(!loader.isAnimating());
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        loader.render(&image, {}, {}, QWidget::DrawChildren);
        const auto inked = [&image](int x, int y) { return qAlpha(image.pixel(x, y)) > 128; };
        QVERIFY(inked(20, 2));  // the top, where it starts
        QVERIFY(inked(37, 20)); // the right: the first half
        QVERIFY(inked(20, 37)); // the bottom, where half ends
        QVERIFY(!inked(2, 20)); // the left: not yet
        loader.setFraction(7.0);
        QCOMPARE(loader.fraction(), std::optional<double>(1.0));
        loader.setFraction(std::nullopt);
        QVERIFY(loader.isAnimating());
    }

    void circularLoaderDefaults()
    {
        CircularLoader loader;
        QCOMPARE(loader.sizeHint(), QSize(22, 22));
        QCOMPARE(loader.strokeWidth(), 2.0);
        QCOMPARE(loader.color().rgba(), 0xFFD97548u);
        QCOMPARE(loader.duration(), 1200);
    }

    void animationsRunOnlyWhileShown_data()
    {
        QTest::addColumn<int>("loader");
        QTest::newRow("circular loader") << int(Loader::circular);
        QTest::newRow("shimmer block") << int(Loader::shimmer);
        QTest::newRow("pagination spinner") << int(Loader::pagination);
        QTest::newRow("clean button spinner") << int(Loader::cleanSpinner);
    }

    void animationsRunOnlyWhileShown()
    {
        QFETCH(int, loader);
        LoadersPage page;
        auto* layout = new QVBoxLayout(&page);
        auto* holder = new QWidget;
        auto* inner = new QVBoxLayout(holder);
        layout->addWidget(holder);
        std::function<bool()> animating;
        QWidget* widget = nullptr;
        switch (Loader(loader)) {
        case Loader::circular: {
            auto* w = new CircularLoader;
            animating = [w] { return w->isAnimating(); };
            widget = w;
            break;
        }
        case Loader::shimmer: {
            auto* w = new ShimmerLoader(std::nullopt, 14, 4);
            animating = [w] { return w->isAnimating(); };
            widget = w;
            break;
        }
        case Loader::pagination: {
            auto* w = new PaginationLoadingIndicator;
            animating = [w] { return w->indicator()->isAnimating(); };
            widget = w;
            break;
        }
        case Loader::cleanSpinner: {
            auto* w = new CleanButton(QStringLiteral("Save"), CleanButtonVariant::primary, [] {});
            w->setLoading(true);
            animating = [w] { return w->spinner()->isAnimating(); };
            widget = w;
            break;
        }
        }
        inner->addWidget(widget);
        QVERIFY(!animating()); // not shown yet
        page.show();
        QVERIFY(animating());
        widget->hide();
        QVERIFY(!animating());
        widget->show();
        QVERIFY(animating());
        holder->hide(); // a hidden parent stops it too
        QVERIFY(!animating());
        holder->show();
        QVERIFY(animating());
        page.hide();
        QVERIFY(!animating());
    }

    void shimmerColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QRgb>("fill");
        QTest::addColumn<QRgb>("band");
        QTest::newRow("light") << false << QRgb(0xFFF5F5F2) << QRgb(0xFFFFFFFF);
        QTest::newRow("dark") << true << QRgb(0xFF222222) << QRgb(0xFF363636);
    }

    void shimmerColours()
    {
        QFETCH(bool, dark);
        LoadersPage page(dark);
        auto* block = new ShimmerLoader(120, 14, 4, ShimmerLoader::Shape::rectangle, {}, &page);
        QTEST(block->fillColor().rgba(), "fill");
        QTEST(block->highlightColor().rgba(), "band");
    }

    void shimmerBandSweepsFromLeftToRight_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        // A block from x 10, 200 wide.
        QTest::newRow("start: wholly left of the block") << -2.0 << -190.0 << 10.0;
        QTest::newRow("middle: spans the block") << 0.0 << 10.0 << 210.0;
        QTest::newRow("end: wholly right of the block") << 2.0 << 210.0 << 410.0;
    }

    void shimmerBandSweepsFromLeftToRight()
    {
        QFETCH(double, value);
        const auto [from, to] = ShimmerLoader::bandSpan(value, QRectF(10, 0, 200, 14));
        QTEST(from, "from");
        QTEST(to, "to");
    }

    void shimmerShapes_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("block");
        QTest::newRow("circle is a disc of the smaller side")
            << int(ShimmerLoader::Shape::circle) << QSize(60, 40) << QRectF(10, 0, 40, 40);
        QTest::newRow("rectangle fills inside the margin")
            << int(ShimmerLoader::Shape::rectangle) << QSize(60, 40) << QRectF(0, 0, 60, 32);
    }

    void shimmerShapes()
    {
        QFETCH(int, shape);
        QFETCH(QSize, size);
        const bool circle = ShimmerLoader::Shape(shape) == ShimmerLoader::Shape::circle;
        ShimmerLoader block(size.width(), size.height() - (circle ? 0 : 8), 12,
                            ShimmerLoader::Shape(shape),
                            circle ? QMarginsF() : QMarginsF(0, 0, 0, 8));
        block.resize(size);
        QTEST(block.blockRect(), "block");
    }

    void shimmerWithoutWidthFillsItsColumn()
    {
        LoadersPage page;
        page.resize(500, 200);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new ShimmerLoader(std::nullopt, 14, 4);
        layout->addWidget(bar);
        layout->addStretch(1);
        page.show();
        QCOMPARE(bar->width(), 500);
        QCOMPARE(bar->height(), 14);
    }

    void listItemBarsFollowTheWindowWidthHeldToTheRow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<bool>("heldToRow");
        QTest::newRow("roomy window, one line") << 600 << 600 << 1 << false;
        QTest::newRow("narrow column on a wide window") << 1200 << 320 << 3 << true;
    }

    void listItemBarsFollowTheWindowWidthHeldToTheRow()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, columnWidth);
        QFETCH(int, lineCount);
        QFETCH(bool, heldToRow);
        LoadersPage page;
        page.resize(windowWidth, 400);
        auto* layout = new QHBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* item = new ShimmerListItem(88, QMarginsF(16, 16, 16, 16), true, lineCount);
        item->setFixedWidth(columnWidth);
        layout->addWidget(item, 0, Qt::AlignLeft | Qt::AlignTop);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The bars follow the window's size once its resize has been laid out.
        QCoreApplication::sendPostedEvents();
        const QList<ShimmerLoader*> bars = item->bars();
        QCOMPARE(bars.size(), lineCount + 1);
        QCOMPARE(item->avatar()->blockRect().size(), QSizeF(48, 48));
        // Row: card margins 16 + padding 16 on both sides, the 48 disc and 12 of space.
        const int room = columnWidth - 2 * 16 - 2 * 16 - 48 - 12;
        const int title = heldToRow ? room : int(std::lround(0.6 * windowWidth));
        QCOMPARE(bars.first()->width(), title);
        QCOMPARE(bars.first()->height(), 20 + 8);
        const int last = heldToRow ? std::min(room, int(std::lround(0.4 * windowWidth)))
                                   : int(std::lround(0.4 * windowWidth));
        QCOMPARE(bars.last()->width(), last);
        QCOMPARE(bars.last()->height(), 14);
    }

    void trackerSkeletonBars()
    {
        LoadersPage page;
        page.resize(800, 300);
        auto* layout = new QVBoxLayout(&page);
        auto* skeleton = new TrackerItemSkeleton;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(skeleton);
        layout->addStretch(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::sendPostedEvents();
        const QList<ShimmerLoader*> bars = skeleton->bars();
        QCOMPARE(bars.size(), 4);
        const int full = 800 - 2 * 16 - 2 * 16 - 40 - 16;
        QCOMPARE(bars[0]->width(), full);
        QCOMPARE(bars[1]->width(), 120);
        QCOMPARE(bars[2]->width(), full);
        QCOMPARE(bars[3]->width(), std::min(full, 480));
        QCOMPARE(skeleton->avatar()->blockRect().size(), QSizeF(40, 40));
    }

    void paginationIndicatorMeasures()
    {
        PaginationLoadingIndicator row;
        LoadingIndicator* spinner = row.indicator();
        QCOMPARE(spinner->sizeHint(), QSize(32, 32));
        QCOMPARE(spinner->strokeWidth(), 3.0);
        QCOMPARE(spinner->color().rgba(), 0xFF3D4A94u);
        QCOMPARE(spinner->trackColor()->rgba(), QColor::fromRgba(0x1AE0E0E0).rgba());
        QCOMPARE(row.sizeHint().height(), 32 + 2 * 16);
    }
};

KELD_TEST(TestLoaders);
#include "tst_loaders.moc"

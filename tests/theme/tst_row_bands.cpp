#include "support/test_registry.h"

#include "support/pooled_threads.h"
#include "theme/ui/row_bands.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTest>
#include <QThreadPool>

namespace {

// A tall rounded shape filled with a translucent gradient, as a camera tile's tint and a scroll
// bar's handle are: an antialiased fill of a few spans to each of hundreds of rows.
void fillTint(QPainter& painter, const QRectF& area,
              const std::function<void(const std::function<void()>&)>& around)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(area, 6, 6);
    QLinearGradient tint(area.topLeft(), area.bottomRight());
    tint.setColorAt(0, QColor(30, 90, 200, 46));
    tint.setColorAt(1, QColor(30, 90, 200, 15));
    around([&] { painter.fillPath(shape, tint); });
}

QImage tintCanvas(double ratio)
{
    QImage image(QSize(360, 720) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(246, 243, 238));
    return image;
}

} // namespace

class TestRowBands final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Painted a band of device rows at a time, a tall shape lays the same bytes as painted at
    // once, at whole and fractional pixel ratios, under a clip of rectangles side by side of the
    // painter's own and under one of a small part, and the raster engine hands none of it to its
    // pool of threads.
    void bandsLayTheSamePixelsOnThePaintingThread_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QRegion>("clip");
        const QRegion columns =
            QRegion(0, 0, 120, 720) + QRegion(130, 10, 90, 700) + QRegion(230, 0, 130, 720);
        QTest::newRow("one to one") << 1.0 << QRectF(20, 14, 300, 680) << QRegion();
        QTest::newRow("at a fraction of a pixel")
            << 1.0 << QRectF(20.5, 14.25, 300, 680.5) << QRegion();
        QTest::newRow("twice the pixels") << 2.0 << QRectF(20, 14, 300, 680) << QRegion();
        QTest::newRow("a pixel and a half") << 1.5 << QRectF(20, 13, 300, 681) << QRegion();
        QTest::newRow("columns side by side") << 1.0 << QRectF(20, 14, 300, 680) << columns;
        QTest::newRow("columns at twice the pixels") << 2.0 << QRectF(20, 14, 300, 680) << columns;
        // A repaint of a small part: the bands outside it are left out, and those across its
        // edges lay what the one paint lays there.
        const QRegion part = QRegion(40, 301, 200, 29) + QRegion(60, 600, 30, 7);
        QTest::newRow("a small part repainted") << 1.0 << QRectF(20, 14, 300, 680) << part;
        QTest::newRow("a small part at a pixel and a half")
            << 1.5 << QRectF(20.5, 13, 300, 681) << part;
    }
    void bandsLayTheSamePixelsOnThePaintingThread()
    {
        QFETCH(double, ratio);
        QFETCH(QRectF, area);
        QFETCH(QRegion, clip);
        const auto paintInto = [&](QImage& image, bool banded) {
            QPainter painter(&image);
            if (!clip.isEmpty()) {
                painter.setClipRegion(clip);
            }
            fillTint(painter, area, [&](const std::function<void()>& fill) {
                if (banded) {
                    RowBands::paint(painter, area, ratio, fill);
                } else {
                    fill();
                }
            });
        };
        QImage once = tintCanvas(ratio);
        paintInto(once, false);
        QVERIFY(once != tintCanvas(ratio));

        QThreadPool::globalInstance()->waitForDone();
        const QSet<QString> before = pooledThreads();
        QImage banded = tintCanvas(ratio);
        paintInto(banded, true);
        QVERIFY2(before.contains(pooledThreads()), "a pooled thread was started");
        QCOMPARE(banded, once);
    }
};

KELD_TEST(TestRowBands);
#include "tst_row_bands.moc"

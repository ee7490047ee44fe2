#include "support/test_registry.h"

#include "widgets/donut_waveform_painter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

constexpr int kDonutSide = 240;
const QColor kDonutColor(0x6a, 0x3d, 0x94);

// The rings at `phase` over a `side` square of an image of `ratio` device pixels per pixel,
// placed at `offset` in it, with the painter at `opacity`.
QImage donutTestPaint(double phase, double ratio, QPoint offset, double opacity)
{
    const int side = kDonutSide + offset.x() + offset.y();
    QImage image(int(side * ratio), int(side * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(offset);
    painter.setOpacity(opacity);
    DonutWaveformPainter(phase, kDonutColor).paint(painter, QRectF(0, 0, kDonutSide, kDonutSide));
    painter.end();
    return image;
}

// The painted alpha's total, centre and mean distance from that centre, in pixels of the square.
struct DonutTestSpread {
    double total = 0;
    double cx = 0;
    double cy = 0;
    double radius = 0;
};

DonutTestSpread donutTestSpread(const QImage& image, double ratio, QPoint offset)
{
    DonutTestSpread out;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double a = qAlpha(line[x]) / 255.0;
            out.total += a;
            out.cx += a * (x + 0.5);
            out.cy += a * (y + 0.5);
        }
    }
    out.cx = out.cx / out.total / ratio - offset.x();
    out.cy = out.cy / out.total / ratio - offset.y();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double a = qAlpha(line[x]) / 255.0;
            out.radius += a * std::hypot((x + 0.5) / ratio - offset.x() - out.cx,
                                         (y + 0.5) / ratio - offset.y() - out.cy);
        }
    }
    out.radius /= out.total;
    out.total /= ratio * ratio;
    return out;
}

} // namespace

// The voice emblem's rings land where the area says, at any pixel ratio, offset and opacity.
class TestDonutWaveform final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ringsFollowTheArea_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<double>("opacity");
        QTest::newRow("plain") << 1.0 << QPoint(0, 0) << 1.0;
        QTest::newRow("moved") << 1.0 << QPoint(37, 11) << 1.0;
        QTest::newRow("double density") << 2.0 << QPoint(0, 0) << 1.0;
        QTest::newRow("double density, moved") << 2.0 << QPoint(5, 23) << 1.0;
        QTest::newRow("one and a half") << 1.5 << QPoint(3, 0) << 1.0;
        QTest::newRow("half opacity") << 1.0 << QPoint(0, 0) << 0.5;
    }
    void ringsFollowTheArea()
    {
        QFETCH(double, ratio);
        QFETCH(QPoint, offset);
        QFETCH(double, opacity);
        const DonutTestSpread plain =
            donutTestSpread(donutTestPaint(0.3, 1.0, {}, 1.0), 1.0, QPoint());
        // The rings are centred in the square and reach out to 2 / 5 of its side.
        QVERIFY(std::abs(plain.cx - kDonutSide / 2.0) < 0.5);
        QVERIFY(std::abs(plain.cy - kDonutSide / 2.0) < 0.5);
        QVERIFY(plain.radius > 0.25 * kDonutSide && plain.radius < 0.4 * kDonutSide);

        const DonutTestSpread seen =
            donutTestSpread(donutTestPaint(0.3, ratio, offset, opacity), ratio, offset);
        const QByteArray what = QByteArray::number(seen.cx) + ", " + QByteArray::number(seen.cy) +
                                " r " + QByteArray::number(seen.radius) + " total " +
                                QByteArray::number(seen.total) + " vs " +
                                QByteArray::number(plain.total);
        QVERIFY2(std::abs(seen.cx - plain.cx) < 0.25, what.constData());
        QVERIFY2(std::abs(seen.cy - plain.cy) < 0.25, what.constData());
        QVERIFY2(std::abs(seen.radius - plain.radius) < 0.5, what.constData());
        // As much colour as drawn directly, in proportion to the painter's opacity (a little
        // more below 1, where the glows overlap less densely).
        const double share = seen.total / plain.total;
        QVERIFY2(share > opacity - 0.05 && share < opacity + 0.1, what.constData());
    }

    // The same phase draws the same; another phase has turned the rings.
    void phaseTurnsTheRings()
    {
        const QImage first = donutTestPaint(0.3, 1.0, {}, 1.0);
        QCOMPARE(donutTestPaint(0.3, 1.0, {}, 1.0), first);
        QVERIFY(donutTestPaint(0.31, 1.0, {}, 1.0) != first);
    }
};

KELD_TEST(TestDonutWaveform);
#include "tst_donut_waveform.moc"

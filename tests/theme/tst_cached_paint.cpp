#include "support/test_registry.h"

#include "theme/ui/cached_paint.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// A ringed disc, as the avatars draw theirs.
void keptShapeRing(QPainter& painter, const QRectF& box)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(15, 123, 15, 102), 2));
    painter.setBrush(QColor(15, 123, 15, 26));
    painter.drawEllipse(box.adjusted(1, 1, -1, -1));
}

QImage keptShapeCanvas(qreal ratio)
{
    QImage image(QSize(120, 80) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(240, 236, 228));
    return image;
}

// The largest difference of one colour channel between two images of one size.
int keptShapeDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

class TestCachedPaint final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Copied from the kept pixmap, a shape looks as painted directly: at each size and pixel
    // ratio asked for under one key, one after the other.
    void looksAsPaintedDirectly_data()
    {
        QTest::addColumn<QRect>("target");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("small") << QRect(10, 10, 28, 28) << 1.0;
        QTest::newRow("larger, same key") << QRect(30, 4, 48, 48) << 1.0;
        QTest::newRow("small again, elsewhere") << QRect(80, 40, 28, 28) << 1.0;
        QTest::newRow("small at twice the pixels") << QRect(10, 10, 28, 28) << 2.0;
        QTest::newRow("wide") << QRect(4, 20, 110, 40) << 1.0;
    }
    void looksAsPaintedDirectly()
    {
        QFETCH(QRect, target);
        QFETCH(qreal, ratio);
        QImage expected = keptShapeCanvas(ratio);
        {
            QPainter painter(&expected);
            keptShapeRing(painter, QRectF(target));
        }
        QImage actual = keptShapeCanvas(ratio);
        {
            QPainter painter(&actual);
            CachedPaint::paint(painter, target, QStringLiteral("test-ring"),
                               [](QPainter& into, const QSize& size) {
                                   keptShapeRing(into, QRectF(QPointF(), size));
                               });
        }
        QVERIFY2(keptShapeDifference(expected, actual) <= 2,
                 qPrintable(QString::number(keptShapeDifference(expected, actual))));
    }
};

KELD_TEST(TestCachedPaint);
#include "tst_cached_paint.moc"

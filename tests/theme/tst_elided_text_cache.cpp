#include "support/test_registry.h"

#include "theme/app_fonts.h"
#include "theme/ui/elided_text_cache.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

QFont cellFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The box of the pixels that are not white.
QRect inkOf(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

template <typename Paint> QImage painted(Paint paint)
{
    QImage image(240, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    paint(painter);
    return image;
}

} // namespace

class TestElidedTextCache final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    // What a cell shows at a width: whole when it fits, else cut with an ellipsis that fits.
    void shownText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("extra"); // the width beyond the text's own advance
        QTest::addColumn<bool>("whole");
        QTest::newRow("fits with room") << "Ward volunteer 12" << 40 << true;
        QTest::newRow("fits exactly") << "Ward volunteer 12" << 0 << true;
        QTest::newRow("a few pixels short") << "Ward volunteer 12" << -4 << false;
        QTest::newRow("far too long")
            << "volunteer12@example.org, evenings and weekends" << -150 << false;
        QTest::newRow("empty") << "" << 10 << true;
    }
    void shownText()
    {
        QFETCH(QString, text);
        QFETCH(int, extra);
        QFETCH(bool, whole);
        const QFont font = cellFont(13);
        const QFontMetrics metrics(font);
        const int width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + extra;
        ElidedTextCache cache;
        const QString shown = cache.shownText(text, font, width);
        QCOMPARE(shown, metrics.elidedText(text, Qt::ElideRight, width));
        QCOMPARE(shown == text, whole);
        if (!whole) {
            QVERIFY(shown.endsWith(QChar(0x2026)));
            QVERIFY(metrics.horizontalAdvance(shown) <= width);
        }
        // Asked again, the same answer.
        QCOMPARE(cache.shownText(text, font, width), shown);
    }

    // One text kept for one font and width does not answer for another.
    void entriesAreKeptApartByFontAndWidth()
    {
        const QString text = QStringLiteral("Booth lead, Ward 12");
        const QFont regular = cellFont(13);
        const QFont strong = cellFont(18, QFont::DemiBold);
        const int width = QFontMetrics(regular).horizontalAdvance(text) + 2;
        ElidedTextCache cache;
        QCOMPARE(cache.shownText(text, regular, width), text);
        const QString cut = cache.shownText(text, strong, width);
        QVERIFY(cut != text);
        QCOMPARE(cut, QFontMetrics(strong).elidedText(text, Qt::ElideRight, width));
        QVERIFY(cache.shownText(text, regular, width / 2) != text);
        QCOMPARE(cache.shownText(text, regular, width), text);
    }

    // A full cache starts over and still answers right.
    void aFullCacheStartsOver()
    {
        const QFont font = cellFont(13);
        ElidedTextCache cache(2);
        const QStringList texts{QStringLiteral("Anna"), QStringLiteral("Bela"),
                                QStringLiteral("Carl Magnus Lindqvist of Ward 40")};
        for (const QString& text : texts) {
            QVERIFY(!cache.shownText(text, font, 60).isEmpty());
            QVERIFY(cache.size() <= 2);
        }
        QCOMPARE(cache.shownText(texts[0], font, 60), texts[0]);
        QCOMPARE(cache.shownText(texts[2], font, 60),
                 QFontMetrics(font).elidedText(texts[2], Qt::ElideRight, 60));
    }

    // The shaped text lands where QPainter::drawText puts the same line in the same box.
    void drawsWhereDrawTextDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("boxWidth");
        const int leftMiddle = int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("left, centred on the row") << "Ward volunteer 7" << leftMiddle << 200;
        QTest::newRow("cut at the box") << "volunteer7@example.org" << leftMiddle << 90;
        QTest::newRow("centred letter") << "W" << int(Qt::AlignCenter) << 28;
        QTest::newRow("right, at the bottom")
            << "+91 98200 10007" << int(Qt::AlignRight | Qt::AlignBottom) << 200;
        QTest::newRow("dash of an empty cell") << QStringLiteral("\u2014") << leftMiddle << 200;
    }
    void drawsWhereDrawTextDoes()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(int, boxWidth);
        const QFont font = cellFont(14, QFont::DemiBold);
        const QRectF box(10, 6, boxWidth, 48);
        ElidedTextCache cache;
        const QImage expected = painted([&](QPainter& painter) {
            painter.setFont(font);
            const QString shown =
                QFontMetrics(font).elidedText(text, Qt::ElideRight, int(box.width()));
            painter.drawText(box, alignment, shown);
        });
        // Twice: the second paint comes from what the first shaped.
        for (int pass = 0; pass < 2; ++pass) {
            const QImage actual = painted([&](QPainter& painter) {
                cache.draw(painter, box, text, font, Qt::Alignment(alignment));
            });
            const QRect want = inkOf(expected);
            const QRect got = inkOf(actual);
            QVERIFY(!want.isEmpty());
            QVERIFY2(std::abs(got.left() - want.left()) <= 1 &&
                         std::abs(got.top() - want.top()) <= 1 &&
                         std::abs(got.right() - want.right()) <= 1 &&
                         std::abs(got.bottom() - want.bottom()) <= 1,
                     qPrintable(QStringLiteral("ink %1,%2 %3x%4, drawText's %5,%6 %7x%8")
                                    .arg(got.x())
                                    .arg(got.y())
                                    .arg(got.width())
                                    .arg(got.height())
                                    .arg(want.x())
                                    .arg(want.y())
                                    .arg(want.width())
                                    .arg(want.height())));
        }
    }
};

KELD_TEST(TestElidedTextCache);
#include "tst_elided_text_cache.moc"

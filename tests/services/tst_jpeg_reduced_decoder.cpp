#include "support/fixtures.h"
#include "support/test_registry.h"

#include "services/studio/jpeg_reduced_decoder.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <cstdlib>

namespace JpegReducedDecoderTest {

// The whole picture averaged over each pixel's share of it at `eighths`/8 of its size: what
// the reduced decoding stands for.
QImage averagedWhole(const QImage& whole, int eighths)
{
    const int span = 8 / eighths;
    const int width = (whole.width() * eighths + 7) / 8;
    const int height = (whole.height() * eighths + 7) / 8;
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int sums[3] = {0, 0, 0};
            int count = 0;
            for (int wy = y * span; wy < std::min(whole.height(), (y + 1) * span); ++wy) {
                for (int wx = x * span; wx < std::min(whole.width(), (x + 1) * span); ++wx) {
                    const QRgb pixel = whole.pixel(wx, wy);
                    sums[0] += qRed(pixel);
                    sums[1] += qGreen(pixel);
                    sums[2] += qBlue(pixel);
                    ++count;
                }
            }
            out.setPixel(x, y,
                         qRgb((sums[0] + count / 2) / count, (sums[1] + count / 2) / count,
                              (sums[2] + count / 2) / count));
        }
    }
    return out;
}

struct Difference {
    double mean = 0;
    int largest = 0;
};

Difference differenceOf(const QImage& a, const QImage& b)
{
    Difference difference;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(d);
                difference.largest = std::max(difference.largest, std::abs(d));
            }
        }
    }
    difference.mean = sum / (3.0 * a.width() * a.height());
    return difference;
}

QByteArray fixture(const char* name)
{
    return Fixtures::bytes(QStringLiteral("jpeg/") + QLatin1String(name));
}

// Every file the decoder reads.
void addReadFiles()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("chroma halved both ways") << fixture("h2v2.jpg");
    QTest::newRow("chroma halved across") << fixture("h2v1.jpg");
    QTest::newRow("chroma halved down") << fixture("h1v2.jpg");
    QTest::newRow("chroma at full size") << fixture("h1v1.jpg");
    QTest::newRow("grey") << fixture("grey.jpg");
    QTest::newRow("luma 2 x 2, chroma 1 x 2") << fixture("ff422.jpg");
    QTest::newRow("restart markers") << fixture("ff422rst.jpg");
}

} // namespace JpegReducedDecoderTest

// The reduced JPEG decoder: each reduced pixel is its share of the picture averaged, the split
// of the stream among threads changes no pixel, and a file it does not read gives none.
class TestJpegReducedDecoder final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachPixelIsItsShareOfTheWholePictureAveraged_data()
    {
        JpegReducedDecoderTest::addReadFiles();
    }
    void eachPixelIsItsShareOfTheWholePictureAveraged()
    {
        QFETCH(QByteArray, bytes);
        const QImage whole = QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
        QVERIFY(!whole.isNull());
        for (const int eighths : {1, 2, 4}) {
            const std::optional<QImage> reduced = JpegReducedDecoder::decode(bytes, eighths, 1);
            QVERIFY2(reduced, qPrintable(QString::number(eighths)));
            QCOMPARE(reduced->format(), QImage::Format_RGB32);
            // Sides rounded up, as the system's decoder gives them at these scales.
            QCOMPARE(reduced->size(),
                     QSize((whole.width() * eighths + 7) / 8, (whole.height() * eighths + 7) / 8));
            const auto difference = JpegReducedDecoderTest::differenceOf(
                *reduced, JpegReducedDecoderTest::averagedWhole(whole, eighths));
            const QString said = QStringLiteral("%1/8: mean %2, largest %3")
                                     .arg(eighths)
                                     .arg(difference.mean)
                                     .arg(difference.largest);
            // Halved chroma included: it is reduced from its own blocks to the luma's size.
            QVERIFY2(difference.mean <= 0.75, qPrintable(said));
            QVERIFY2(difference.largest <= 12, qPrintable(said));
        }
    }

    // Each thread but the first starts decoding at a byte with no known place in the stream; the
    // picture must come out the same however the stream is split.
    void splittingTheStreamChangesNoPixel_data() { JpegReducedDecoderTest::addReadFiles(); }
    void splittingTheStreamChangesNoPixel()
    {
        QFETCH(QByteArray, bytes);
        for (const int eighths : {1, 2, 4}) {
            const std::optional<QImage> alone = JpegReducedDecoder::decode(bytes, eighths, 1);
            QVERIFY(alone);
            for (const int threads : {2, 3, 4, 5, 8}) {
                const std::optional<QImage> split =
                    JpegReducedDecoder::decode(bytes, eighths, threads);
                QVERIFY2(
                    split && *split == *alone,
                    qPrintable(QStringLiteral("%1/8 on %2 threads").arg(eighths).arg(threads)));
            }
        }
    }

    void restartMarkersChangeNoPixel()
    {
        const QByteArray plain = JpegReducedDecoderTest::fixture("ff422.jpg");
        const QByteArray restarted = JpegReducedDecoderTest::fixture("ff422rst.jpg");
        QVERIFY(restarted.contains("\xFF\xDD"));
        for (const int threads : {1, 3}) {
            const std::optional<QImage> a = JpegReducedDecoder::decode(plain, 2, threads);
            const std::optional<QImage> b = JpegReducedDecoder::decode(restarted, 2, threads);
            QVERIFY(a && b);
            QVERIFY(*a == *b);
        }
    }

    void filesItDoesNotReadGiveNone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("eighths");
        const QByteArray good = JpegReducedDecoderTest::fixture("h2v2.jpg");
        const qsizetype frame = good.indexOf("\xFF\xC0");
        QVERIFY(frame > 0);
        const auto patched = [&good](qsizetype at, char value) {
            QByteArray bytes = good;
            bytes[at] = value;
            return bytes;
        };
        QTest::newRow("progressive") << JpegReducedDecoderTest::fixture("progressive.jpg") << 2;
        QTest::newRow("arithmetic coding") << patched(frame + 1, char(0xC9)) << 2;
        QTest::newRow("12-bit samples") << patched(frame + 4, 12) << 2;
        QTest::newRow("no height") << patched(frame + 6, 0) << 2;
        QTest::newRow("cut in half") << good.left(good.size() / 2) << 2;
        QTest::newRow("cut in the header") << good.left(frame + 6) << 2;
        QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << 2;
        QTest::newRow("nothing") << QByteArray() << 2;
        QTest::newRow("three eighths") << good << 3;
        QTest::newRow("the whole size") << good << 8;

        const QByteArray restarted = JpegReducedDecoderTest::fixture("ff422rst.jpg");
        const qsizetype firstRestart = restarted.indexOf("\xFF\xD0");
        QVERIFY(firstRestart > 0);
        QTest::newRow("a restart marker missing")
            << QByteArray(restarted).remove(firstRestart, 2) << 2;
        QByteArray outOfTurn = restarted;
        outOfTurn[firstRestart + 1] = char(0xD3);
        QTest::newRow("restart markers out of turn") << outOfTurn << 2;
        // The interval set to none: the markers in the data are then where no marker may be.
        const qsizetype interval = restarted.indexOf("\xFF\xDD");
        QByteArray noInterval = restarted;
        noInterval[interval + 4] = 0;
        noInterval[interval + 5] = 0;
        QTest::newRow("restart markers without an interval") << noInterval << 2;

        // A Huffman table that promises more codes of one length than there are.
        const qsizetype table = good.indexOf("\xFF\xC4");
        QVERIFY(table > 0);
        QTest::newRow("an overfull Huffman table") << patched(table + 5, char(3)) << 2;
    }
    void filesItDoesNotReadGiveNone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, eighths);
        QVERIFY(!JpegReducedDecoder::decode(bytes, eighths, 4).has_value());
    }

    // Damaged entropy-coded data gives none or a picture of the right size, never more: each of
    // a run of bytes through the data overwritten in turn.
    void damagedDataNeverReadsPastTheFile()
    {
        const QByteArray good = JpegReducedDecoderTest::fixture("h1v2.jpg");
        const qsizetype scan = good.indexOf("\xFF\xDA");
        QVERIFY(scan > 0);
        int read = 0;
        for (qsizetype at = scan + 20; at < good.size() - 2; at += 97) {
            QByteArray bytes = good;
            bytes[at] = char(~bytes[at]);
            const std::optional<QImage> image = JpegReducedDecoder::decode(bytes, 2, 3);
            if (image) {
                QCOMPARE(image->size(), QSize(63, 42));
                ++read;
            }
        }
        // Most such damage still decodes, as the system's decoder decodes it.
        QVERIFY(read > 0);
    }
};

KELD_TEST(TestJpegReducedDecoder);
#include "tst_jpeg_reduced_decoder.moc"

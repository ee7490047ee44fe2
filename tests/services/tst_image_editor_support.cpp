#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/studio/image_editor_support.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace ImageEditorSupportTest {

QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // Columns of alternating black and white: smooth scaling would blend them into greys.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            image.setPixel(x, y, x % 2 ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture of `width` × `height` as `format`, opaque or with a transparent corner.
QByteArray pictureOf(int width, int height, const char* format, bool clear)
{
    QImage image(width, height, clear ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    if (clear) {
        image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A JPEG of more than half a megabyte, so that its reduced copy is decoded on several threads:
// four coloured quarters under fine noise, so that a copy turned the wrong way shows. Its EXIF
// orientation is `orientation` (1 to 8), none for 1.
QByteArray largeJpegOf(int width, int height, int orientation)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(11);
    const std::array<QColor, 4> quarters{QColor(200, 40, 40), QColor(40, 160, 60),
                                         QColor(40, 60, 200), QColor(220, 200, 60)};
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QColor& colour = quarters[size_t((y * 2 / height) * 2 + x * 2 / width)];
            const auto noisy = [&random](int value) {
                return std::clamp(value + int(random.bounded(25)) - 12, 0, 255);
            };
            line[x] = qRgb(noisy(colour.red()), noisy(colour.green()), noisy(colour.blue()));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    if (orientation != 1) {
        // APP1: "Exif", a big-endian TIFF header and one directory entry, the orientation.
        QByteArray exif("\xFF\xE1\x00\x22"
                        "Exif\x00\x00"
                        "MM\x00\x2A\x00\x00\x00\x08"
                        "\x00\x01"
                        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x00\x00\x00"
                        "\x00\x00\x00\x00",
                        36);
        exif[29] = char(orientation);
        bytes.insert(2, exif);
    }
    return bytes;
}

} // namespace ImageEditorSupportTest

// The image editor's rules without a window: message reading, format detection, brand font
// names and the brand thumbnails.
class TestImageEditorSupport final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesOnlyObjects_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("read");
        QTest::newRow("object") << QStringLiteral("{\"type\":\"ready\"}") << true;
        QTest::newRow("text holding an object")
            << QStringLiteral("\"{\\\"type\\\":\\\"ready\\\"}\"") << true;
        QTest::newRow("text that is no JSON") << QStringLiteral("\"ready\"") << false;
        QTest::newRow("array") << QStringLiteral("[{\"type\":\"ready\"}]") << false;
        QTest::newRow("text holding an array") << QStringLiteral("\"[1]\"") << false;
        QTest::newRow("number") << QStringLiteral("5") << false;
    }
    void decodesOnlyObjects()
    {
        QFETCH(QString, argument);
        QFETCH(bool, read);
        const auto json = nlohmann::ordered_json::parse(argument.toStdString());
        const auto message = ImageEditorSupport::decodeMessage(&json);
        QCOMPARE(message.has_value(), read);
        if (read) {
            QCOMPARE(QString::fromStdString(message->at("type").get<std::string>()),
                     QStringLiteral("ready"));
        }
        QVERIFY(!ImageEditorSupport::decodeMessage(nullptr));
    }

    void sniffsTheFormat_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("format");
        const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(8, '\0');
        QTest::newRow("a PNG named .jpg with a JPEG type is png")
            << png << QStringLiteral("photo.jpg") << QStringLiteral("image/jpeg")
            << QStringLiteral("png");
        QTest::newRow("JPEG bytes") << QByteArray("\xFF\xD8\xFF\xE0", 4) << QString() << QString()
                                    << QStringLiteral("jpeg");
        QTest::newRow("three bytes named .gif come from the extension")
            << QByteArray("GIF") << QStringLiteral("tiny.gif") << QString()
            << QStringLiteral("gif");
        QTest::newRow("three PNG bytes skip the byte rules")
            << QByteArray("\x89PN", 3) << QStringLiteral("x.bmp") << QString()
            << QStringLiteral("bmp");
        QTest::newRow("a WebP of 12 bytes") << QByteArray("RIFF\0\0\0\0WEBP", 12) << QString()
                                            << QString() << QStringLiteral("webp");
        QTest::newRow("a WebP of 11 bytes is not known by its bytes")
            << QByteArray("RIFF\0\0\0\0WEB", 11) << QStringLiteral("a.png") << QString()
            << QStringLiteral("png");
        const QByteArray svgWithin = "  \n<!-- made by hand -->\n<svg xmlns='x'></svg>";
        QTest::newRow("SVG after white space and a comment")
            << svgWithin << QStringLiteral("a.png") << QStringLiteral("image/png")
            << QStringLiteral("svg");
        const QByteArray svgBeyond = "<!--" + QByteArray(520, 'x') + "--><svg></svg>";
        QTest::newRow("<svg beyond 512 bytes falls back to the type")
            << svgBeyond << QStringLiteral("a.svg") << QStringLiteral("image/webp")
            << QStringLiteral("webp");
        QTest::newRow("<svg beyond 512 bytes without a type falls back to the extension")
            << svgBeyond << QStringLiteral("drawing.SVG") << QString() << QStringLiteral("svg");
        QTest::newRow("an XML prolog") << QByteArray("<?xml version='1.0'?><x/>") << QString()
                                       << QString() << QStringLiteral("svg");
        QTest::newRow("a jpg type") << QByteArray("????") << QString()
                                    << QStringLiteral("IMAGE/JPG") << QStringLiteral("jpeg");
        QTest::newRow("nothing tells")
            << QByteArray("????") << QStringLiteral("notes.") << QString() << QString();
    }
    void sniffsTheFormat()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileName);
        QFETCH(QString, mime);
        QFETCH(QString, format);
        const auto found = ImageEditorSupport::sniffImageFormat(
            bytes, fileName, mime.isEmpty() ? std::nullopt : std::optional<QString>(mime));
        QCOMPARE(found.value_or(QString()), format);
    }

    void namesBrandFonts_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("format");
        QTest::newRow("Inter-SemiBold-Italic.woff2")
            << QStringLiteral("Inter-SemiBold-Italic.woff2") << QString() << QStringLiteral("Inter")
            << QStringLiteral("SemiBold Italic") << QStringLiteral("woff2");
        QTest::newRow("only whole words are removed")
            << QStringLiteral("Inter-SemiBoldItalic.woff2") << QString()
            << QStringLiteral("Inter SemiBoldItalic") << QStringLiteral("SemiBold Italic")
            << QStringLiteral("woff2");
        QTest::newRow("extra bold before bold")
            << QStringLiteral("Inter-ExtraBold.ttf") << QString() << QStringLiteral("Inter")
            << QStringLiteral("Extra Bold") << QStringLiteral("ttf");
        QTest::newRow("light") << QStringLiteral("Inter-Light.otf") << QString()
                               << QStringLiteral("Inter") << QStringLiteral("Light")
                               << QStringLiteral("otf");
        QTest::newRow("extra light")
            << QStringLiteral("Inter-ExtraLight.otf") << QString() << QStringLiteral("Inter")
            << QStringLiteral("Extra Light") << QStringLiteral("otf");
        QTest::newRow("the kit's heading font in another case and punctuation")
            << QStringLiteral("playfair_display-bold.woff") << QStringLiteral(" Playfair Display ")
            << QStringLiteral("Playfair Display") << QStringLiteral("Bold")
            << QStringLiteral("woff");
        QTest::newRow("upper-case extension")
            << QStringLiteral("Brand.TTF") << QString() << QStringLiteral("Brand")
            << QStringLiteral("Regular") << QStringLiteral("ttf");
        QTest::newRow("no font file")
            << QStringLiteral("Brand.eot") << QString() << QStringLiteral("Brand")
            << QStringLiteral("Regular") << QString();
        QTest::newRow("only weight words keep the base name")
            << QStringLiteral("Bold-Italic.otf") << QString() << QStringLiteral("Bold-Italic")
            << QStringLiteral("Bold Italic") << QStringLiteral("otf");
    }
    void namesBrandFonts()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, heading);
        QFETCH(QString, family);
        QFETCH(QString, weight);
        QFETCH(QString, format);
        QCOMPARE(ImageEditorSupport::resolveFontFamily(
                     fileName, QStringLiteral("  "),
                     heading.isEmpty() ? std::nullopt : std::optional<QString>(heading)),
                 family);
        QCOMPARE(ImageEditorSupport::fontWeightLabel(fileName), weight);
        QCOMPARE(ImageEditorSupport::fontFormatFromFileName(fileName).value_or(QString()), format);
    }

    void thumbnailsAreAtMost128NearestNeighbourPng_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("1000 by 500") << 1000 << 500 << QSize(128, 64);
        QTest::newRow("tall") << 300 << 1000 << QSize(38, 128);
        QTest::newRow("100 by 40 keeps its size") << 100 << 40 << QSize(100, 40);
    }
    void thumbnailsAreAtMost128NearestNeighbourPng()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, expected);
        const QByteArray source = ImageEditorSupportTest::pngOf(width, height);
        auto ranOn = std::make_shared<const void*>(nullptr);
        const QByteArray png = TestAwait::awaitTask(
            ImageEditorSupport::downscaleForBrandThumbnailInWorker(source, ranOn));
        // Made off the interface thread.
        QVERIFY(*ranOn != nullptr);
        QVERIFY(*ranOn != static_cast<const void*>(QThread::currentThread()));
        QVERIFY(png.startsWith("\x89PNG"));
        QImage image;
        QVERIFY(image.loadFromData(png));
        QCOMPARE(image.size(), expected);
        // Nearest neighbour keeps every pixel pure black or white.
        for (int x = 0; x < image.width(); ++x) {
            const int red = QColor(image.pixel(x, 0)).red();
            QVERIFY2(red == 0 || red == 255, qPrintable(QString::number(red)));
        }
    }

    // The copy the editor shows fits the box as closely as the picture's shape allows, or, for
    // a JPEG whose sides allow it, comes at the smallest of its own n/8 scales still as large,
    // in a format cheap to write and read; a picture that fits already, or no still picture,
    // gets none, and the editor is given the picture itself.
    void theEditorsCopyFitsTheBox_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QByteArray>("mimeType");
        using ImageEditorSupportTest::pictureOf;
        QTest::newRow("a wide JPEG, bound by the width, at 3/8")
            << pictureOf(3000, 1000, "JPEG", false) << QSize(900, 600) << QSize(1125, 375)
            << QByteArray("image/bmp");
        QTest::newRow("a JPEG whose sides 3/8 does not divide, at the box's size")
            << pictureOf(3001, 1000, "JPEG", false) << QSize(900, 600) << QSize(900, 299)
            << QByteArray("image/bmp");
        QTest::newRow("a JPEG just larger than the box, at the box's size")
            << pictureOf(1000, 600, "JPEG", false) << QSize(900, 600) << QSize(900, 540)
            << QByteArray("image/bmp");
        QTest::newRow("a JPEG of the box's shape, at a scale of its own")
            << pictureOf(2400, 1600, "JPEG", false) << QSize(600, 400) << QSize(600, 400)
            << QByteArray("image/bmp");
        QTest::newRow("a tall PNG, bound by the height")
            << pictureOf(1000, 4000, "PNG", false) << QSize(900, 600) << QSize(150, 600)
            << QByteArray("image/bmp");
        QTest::newRow("transparency stays PNG")
            << pictureOf(2000, 1000, "PNG", true) << QSize(500, 500) << QSize(500, 250)
            << QByteArray("image/png");
        QTest::newRow("larger than the box one way only")
            << pictureOf(1200, 100, "PNG", false) << QSize(900, 600) << QSize(900, 75)
            << QByteArray("image/bmp");
        QTest::newRow("fits the box")
            << pictureOf(900, 600, "JPEG", false) << QSize(900, 600) << QSize() << QByteArray();
        QTest::newRow("an SVG")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='5000' height='5000'/>")
            << QSize(100, 100) << QSize() << QByteArray();
        QTest::newRow("damaged bytes") << pictureOf(3000, 1000, "JPEG", false).left(40)
                                       << QSize(100, 100) << QSize() << QByteArray();
        QTest::newRow("no box") << pictureOf(3000, 1000, "JPEG", false) << QSize(0, 0) << QSize()
                                << QByteArray();
    }
    void theEditorsCopyFitsTheBox()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, box);
        QFETCH(QSize, expected);
        QFETCH(QByteArray, mimeType);
        const std::optional<ImageEditorSupport::EditorPreview> preview =
            TestAwait::awaitTask(ImageEditorSupport::editorPreviewInWorker(bytes, box));
        QCOMPARE(preview.has_value(), expected.isValid());
        if (!preview) {
            return;
        }
        QCOMPARE(preview->size, expected);
        QCOMPARE(preview->mimeType, mimeType);
        QImage copy;
        QVERIFY(copy.loadFromData(preview->bytes, mimeType == "image/png" ? "PNG" : "BMP"));
        QCOMPARE(copy.size(), expected);
        QCOMPARE(preview->pictureSize, QImage::fromData(bytes).size());
    }

    // A large JPEG's copy is decoded on several threads; it shows what the reader reads at the
    // same size, turned as the picture's orientation says.
    void aLargeJpegsCopyIsWhatTheReaderReads_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("upright, at a quarter") << 1 << QSize(400, 300) << QSize(400, 300);
        QTest::newRow("upright, at three eighths, from a half")
            << 1 << QSize(560, 420) << QSize(600, 450);
        QTest::newRow("mirrored") << 2 << QSize(400, 300) << QSize(400, 300);
        QTest::newRow("upside down") << 3 << QSize(400, 300) << QSize(400, 300);
        QTest::newRow("turned a quarter") << 6 << QSize(300, 400) << QSize(300, 400);
        QTest::newRow("turned three quarters, at an eighth")
            << 8 << QSize(150, 200) << QSize(150, 200);
    }
    void aLargeJpegsCopyIsWhatTheReaderReads()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, box);
        QFETCH(QSize, expected);
        const QByteArray bytes = ImageEditorSupportTest::largeJpegOf(1600, 1200, orientation);
        QVERIFY(bytes.size() > 512 * 1024);
        const std::optional<ImageEditorSupport::EditorPreview> preview =
            TestAwait::awaitTask(ImageEditorSupport::editorPreviewInWorker(bytes, box));
        QVERIFY(preview);
        QCOMPARE(preview->size, expected);
        QImage copy;
        QVERIFY(copy.loadFromData(preview->bytes, "BMP"));
        QBuffer source;
        source.setData(bytes);
        source.open(QIODevice::ReadOnly);
        QImageReader reader(&source);
        reader.setAutoTransform(true);
        const bool turned = orientation >= 5;
        QCOMPARE(preview->pictureSize, turned ? QSize(1200, 1600) : QSize(1600, 1200));
        reader.setScaledSize(turned ? expected.transposed() : expected);
        reader.setQuality(100);
        const QImage read = reader.read().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(read.size(), expected);
        // The noise averages out differently; a quarter in the wrong place differs by ~150.
        double sum = 0;
        for (int y = 0; y < read.height(); ++y) {
            for (int x = 0; x < read.width(); ++x) {
                const QRgb a = read.pixel(x, y);
                const QRgb b = copy.pixel(x, y);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                       std::abs(qBlue(a) - qBlue(b));
            }
        }
        const double mean = sum / (3.0 * read.width() * read.height());
        QVERIFY2(mean < 6, qPrintable(QString::number(mean)));
    }

    void aFileThatIsNoImageComesBackUnchanged()
    {
        const QByteArray text("not an image at all");
        QCOMPARE(ImageEditorSupport::downscaleForBrandThumbnail(text), text);
    }
};

KELD_TEST(TestImageEditorSupport);
#include "tst_image_editor_support.moc"

#include "support/test_registry.h"

#include "widgets/pdf_module.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// A document of `pages` A4 pages, each with its number in large type; `landscape` turns the
// page of that index on its side.
QByteArray pdfOf(int pages, int landscape = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(landscape == 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            writer.setPageOrientation(page == landscape ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
            writer.newPage();
        }
        QFont font = painter.font();
        font.setPixelSize(60);
        painter.setFont(font);
        painter.drawText(QPointF(60, 120), QStringLiteral("Page %1").arg(page + 1));
        painter.fillRect(QRectF(60, 200, 300, 40), Qt::black);
    }
    painter.end();
    return bytes;
}

// One A4 page holding a disc of `ink`: solid inside, its edge blended at any width.
QByteArray pdfWithDisc(const QColor& ink)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QRectF(60.3, 300.6, 200.45, 140.7));
    painter.end();
    return bytes;
}

bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            if (qGray(image.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class TestPdfCanvas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pagesAreDrawnAsTheyComeIntoSightWithinTheCacheBound();
    void aPageOfAnotherSizeIsLaidOutAtItsOwnSize();
    void aPageComingIntoSightShowsWhatItsWholeDrawingShows();
    void pagesAreDrawnAtTheDevicePixels_data();
    void pagesAreDrawnAtTheDevicePixels();
    void inkEdgesBlendIntoWhitePaper_data();
    void inkEdgesBlendIntoWhitePaper();
    void closingTheViewWhileItDrawsIsSafe_data();
    void closingTheViewWhileItDrawsIsSafe();
};

void TestPdfCanvas::pagesAreDrawnAsTheyComeIntoSightWithinTheCacheBound()
{
    QWidget window;
    window.resize(500, 400);
    PdfCanvas* canvas = PdfModule::createCanvas(&window);
    QVERIFY2(canvas, qPrintable(PdfModule::errorText()));
    canvas->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy shown(canvas, &PdfCanvas::pageShown);
    QVERIFY(canvas->setDocument(pdfOf(12)));
    QCOMPARE(canvas->pageCount(), 12);

    // One page at this width is about 2 MB: room for two and a half.
    const QImage sample = canvas->renderPage(0, 460);
    QVERIFY(hasInk(sample));
    // Drawn on white paper, opaque, the text's edges blended into it.
    QVERIFY(!sample.hasAlphaChannel());
    QCOMPARE(sample.pixel(2, 2), qRgb(255, 255, 255));
    bool black = false;
    for (int y = 0; y < sample.height() && !black; ++y) {
        black = sample.pixel(sample.width() / 4, y) == qRgb(0, 0, 0);
    }
    QVERIFY(black);
    const qint64 limit = sample.sizeInBytes() * 5 / 2;
    canvas->setPageCacheLimit(limit);
    QVERIFY(canvas->pageCacheBytes() <= limit);

    for (int page = 0; page < canvas->pageCount(); ++page) {
        canvas->goToPage(page);
        QTRY_VERIFY2(shown.contains(QVariantList{page}), qPrintable(QString::number(page)));
        QCOMPARE(canvas->currentPage(), page);
        QVERIFY(canvas->pageCacheBytes() > 0);
        QVERIFY2(canvas->pageCacheBytes() <= limit, qPrintable(QString::number(page)));
    }
    // A page gone from the cache is drawn again, whole, when it comes back into sight.
    shown.clear();
    canvas->goToPage(0);
    QTRY_VERIFY(shown.contains(QVariantList{0}));
    QVERIFY(canvas->pageCacheBytes() <= limit);
    QVERIFY(hasInk(canvas->grab().toImage()));

    // A smaller bound drops pages at once; no bound holds none.
    canvas->setPageCacheLimit(sample.sizeInBytes());
    QVERIFY(canvas->pageCacheBytes() <= sample.sizeInBytes());
    canvas->setPageCacheLimit(0);
    QCOMPARE(canvas->pageCacheBytes(), 0);
    QVERIFY(hasInk(canvas->renderPage(3, 200)));
    QCOMPARE(canvas->pageCacheBytes(), 0);
    QVERIFY(canvas->renderPage(12, 200).isNull());
    QVERIFY(canvas->renderPage(-1, 200).isNull());
}

void TestPdfCanvas::aPageOfAnotherSizeIsLaidOutAtItsOwnSize()
{
    QWidget window;
    window.resize(500, 400);
    PdfCanvas* canvas = PdfModule::createCanvas(&window);
    QVERIFY(canvas);
    canvas->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy shown(canvas, &PdfCanvas::pageShown);
    QVERIFY(canvas->setDocument(pdfOf(6, 4)));
    const QImage wide = canvas->renderPage(4, 400);
    QVERIFY(wide.height() < wide.width());
    const QImage tall = canvas->renderPage(5, 400);
    QVERIFY(tall.height() > tall.width());
    // Once every size is known, each page starts where the ones above it end.
    QTRY_VERIFY(shown.contains(QVariantList{0}));
    for (int page : {5, 4, 3}) {
        canvas->goToPage(page);
        QTRY_VERIFY(shown.contains(QVariantList{page}));
        QCOMPARE(canvas->currentPage(), page);
    }
    // Another document replaces the first at once, from its first page.
    shown.clear();
    QVERIFY(canvas->setDocument(pdfOf(2)));
    QCOMPARE(canvas->pageCount(), 2);
    QCOMPARE(canvas->currentPage(), 0);
    QTRY_VERIFY(shown.contains(QVariantList{0}));
    QVERIFY(!canvas->setDocument(QByteArray("not a PDF")));
}

// The part of a page in sight is drawn before the rest of it: what the view shows the moment the
// page is first shown is what the page drawn whole shows there.
void TestPdfCanvas::aPageComingIntoSightShowsWhatItsWholeDrawingShows()
{
    QWidget window;
    window.resize(500, 400);
    PdfCanvas* canvas = PdfModule::createCanvas(&window);
    QVERIFY(canvas);
    canvas->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto* column = canvas->findChild<QAbstractScrollArea*>();
    QVERIFY(column);
    QImage seen;
    // Grabbed once the paint that showed it is over.
    connect(
        canvas, &PdfCanvas::pageShown, canvas,
        [&seen, column](int page) {
            if (page == 0 && seen.isNull()) {
                seen = column->viewport()->grab().toImage();
            }
        },
        Qt::QueuedConnection);
    QVERIFY(canvas->setDocument(pdfOf(3)));
    QTRY_VERIFY(!seen.isNull());
    // The page is 24 px narrower than the view and starts 12 px in from its top left.
    const int width = column->viewport()->width() - 24;
    const QImage whole = canvas->renderPage(0, width);
    QVERIFY(whole.height() > column->viewport()->height());
    // The band is drawn through a clip and the whole page without one, and at some widths the
    // renderer snaps an edge a pixel apart in the two: a glyph's top, the bar's ends. So what is
    // compared is ink. Above the black bar, where the page's text is, the ink of all the text,
    // which a missing band would change; from the bar down the ink of each row, which a band
    // out of place changes by a whole bar's width at the bar's top and bottom rows.
    seen = seen.convertToFormat(QImage::Format_RGB32);
    const auto ink = [](const QImage& image, int left, int top, int width, int height) {
        qint64 sum = 0;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                sum += 255 - qGray(image.pixel(x, y));
            }
        }
        return sum;
    };
    const int barColumn = width * 330 / 595;
    int barTop = 0;
    while (barTop < whole.height() && qGray(whole.pixel(barColumn, barTop)) > 64) {
        ++barTop;
    }
    const int bottom = column->viewport()->height() - 12;
    QVERIFY2(barTop > 40 && barTop + 40 < bottom, qPrintable(QString::number(barTop)));
    const int textEnd = barTop - 8;
    const qint64 textInk = ink(whole, 0, 0, width, textEnd);
    const qint64 seenTextInk = ink(seen, 12, 12, width, textEnd);
    QVERIFY2(textInk > 0 && std::abs(seenTextInk - textInk) * 50 <= textInk,
             qPrintable(QStringLiteral("text ink %1 against %2").arg(seenTextInk).arg(textInk)));
    for (int y = textEnd; y < bottom; ++y) {
        const qint64 expected = ink(whole, 0, y, width, 1);
        const qint64 shown = ink(seen, 12, 12 + y, width, 1);
        QVERIFY2(std::abs(shown - expected) <= 8 * 255,
                 qPrintable(
                     QStringLiteral("row %1: ink %2 against %3").arg(y).arg(shown).arg(expected)));
    }
}

void TestPdfCanvas::pagesAreDrawnAtTheDevicePixels_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("2") << qreal(2);
    QTest::newRow("1.5") << qreal(1.5);
}

// On a device of a higher pixel ratio the page is drawn at the device's pixels and laid on them
// one to one: what is painted is the page drawn at the device width, its ink edges one device
// pixel wide, not a drawing at the logical width scaled up. The part in sight shows right from
// the first paint at that ratio, and going back to a ratio drawn before needs no new drawing.
void TestPdfCanvas::pagesAreDrawnAtTheDevicePixels()
{
    QFETCH(qreal, ratio);
    QWidget window;
    window.resize(500, 400);
    PdfCanvas* canvas = PdfModule::createCanvas(&window);
    QVERIFY(canvas);
    canvas->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* column = canvas->findChild<QAbstractScrollArea*>();
    QVERIFY(column);
    QWidget* viewport = column->viewport();
    QSignalSpy shown(canvas, &PdfCanvas::pageShown);
    QVERIFY(canvas->setDocument(pdfOf(3)));
    QTRY_VERIFY(shown.contains(QVariantList{0}));

    // The viewport painted into an image of the ratio, as a window on such a screen paints.
    const auto paintAtRatio = [viewport, ratio] {
        QImage target(viewport->size() * ratio, QImage::Format_RGB32);
        target.setDevicePixelRatio(ratio);
        target.fill(Qt::magenta);
        viewport->render(&target);
        return target;
    };
    shown.clear();
    QImage painted;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            painted = paintAtRatio();
            return shown.contains(QVariantList{0});
        }(),
        10000);
    const int width = viewport->width() - 24;
    const int across = qRound(width * ratio);
    QVERIFY(across > width);
    const int margin = qRound(12 * ratio);
    const QImage whole = canvas->renderPage(0, across);
    const int rows = painted.height() - margin;
    QVERIFY(whole.height() > rows);
    // What the first paint showed is the page's own drawing at the device width wherever the
    // band reaches: a glyph's edge may blend a little differently or fall a pixel over in the
    // band, a band out of place differs by far more along the black bar.
    for (int y = 0; y < rows; y += 3) {
        for (int x = 0; x < across; x += 3) {
            const int seen = qGray(painted.pixel(margin + x, margin + y));
            int difference = 255;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = qBound(0, x + dx, across - 1);
                    const int ny = qBound(0, y + dy, whole.height() - 1);
                    difference = std::min(difference, std::abs(seen - qGray(whole.pixel(nx, ny))));
                }
            }
            QVERIFY2(difference <= 96,
                     qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(difference)));
        }
    }
    // Once the page is drawn whole, every device pixel of it is painted as drawn.
    const auto differing = [&] {
        int count = 0;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < across; ++x) {
                count += painted.pixel(margin + x, margin + y) != whole.pixel(x, y);
            }
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            painted = paintAtRatio();
            return differing();
        }(),
        0, 10000);
    // The black bar's left edge on one of its rows: paper, at most one blended pixel, ink.
    const int barRow = margin + qRound(220 * across / 595.0);
    int edge = 0;
    int firstInk = -1;
    for (int x = margin; x < margin + across / 3 && firstInk < 0; ++x) {
        const int grey = qGray(painted.pixel(x, barRow));
        if (grey == 0) {
            firstInk = x;
        } else if (grey < 250) {
            ++edge;
        }
    }
    QVERIFY(firstInk > margin);
    QVERIFY2(edge <= 1, qPrintable(QString::number(edge)));

    // Back at ratio 1 the window paints its own drawing; the drawing at the ratio is still kept,
    // and painted again as it was at once.
    shown.clear();
    viewport->repaint();
    QVERIFY(hasInk(viewport->grab().toImage()));
    QCOMPARE(paintAtRatio(), painted);
}

void TestPdfCanvas::inkEdgesBlendIntoWhitePaper_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::newRow("azure") << QColor(0, 128, 255);
    QTest::newRow("red") << QColor(255, 0, 0);
    QTest::newRow("dark olive") << QColor(60, 90, 20);
}

// Every pixel of a page is its ink laid over white paper at some coverage: one coverage fits
// all three channels, bare paper is white and a fully covered pixel is the ink itself, and the
// disc is solid between its edges on every row.
void TestPdfCanvas::inkEdgesBlendIntoWhitePaper()
{
    QFETCH(QColor, ink);
    QPointer<PdfCanvas> canvas = PdfModule::createCanvas(nullptr);
    QVERIFY2(canvas, qPrintable(PdfModule::errorText()));
    QVERIFY(canvas->setDocument(pdfWithDisc(ink)));
    const int inkOf[3] = {ink.red(), ink.green(), ink.blue()};
    for (int width : {317, 460, 613}) {
        const QImage page = canvas->renderPage(0, width);
        QVERIFY(!page.isNull());
        QVERIFY(!page.hasAlphaChannel());
        int partial = 0;
        int full = 0;
        for (int y = 0; y < page.height(); ++y) {
            // A row of a disc: paper, an edge, solid ink, an edge, paper.
            int firstFull = -1;
            int lastFull = -1;
            int fullInRow = 0;
            for (int x = 0; x < page.width(); ++x) {
                const QRgb pixel = page.pixel(x, y);
                const int seen[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
                double least = 1;
                double most = 0;
                for (int channel = 0; channel < 3; ++channel) {
                    if (inkOf[channel] >= 250) {
                        QVERIFY2(
                            seen[channel] >= 249,
                            qPrintable(QStringLiteral("%1 at %2,%3").arg(width).arg(x).arg(y)));
                        continue;
                    }
                    const double coverage =
                        double(255 - seen[channel]) / double(255 - inkOf[channel]);
                    least = std::min(least, coverage);
                    most = std::max(most, coverage);
                }
                QVERIFY2(most - least <= 0.05 && least >= -0.02 && most <= 1.02,
                         qPrintable(QStringLiteral("%1 at %2,%3: %4 %5 %6")
                                        .arg(width)
                                        .arg(x)
                                        .arg(y)
                                        .arg(seen[0])
                                        .arg(seen[1])
                                        .arg(seen[2])));
                if (least > 0.98) {
                    ++full;
                    ++fullInRow;
                    firstFull = firstFull < 0 ? x : firstFull;
                    lastFull = x;
                } else if (most > 0.15 && least < 0.85) {
                    ++partial;
                }
            }
            QVERIFY2(fullInRow == (lastFull < 0 ? 0 : lastFull - firstFull + 1),
                     qPrintable(QStringLiteral("%1 in row %2").arg(width).arg(y)));
        }
        // The disc is there, solid inside and blended along its edge.
        QVERIFY2(full > 0 && partial > 0, qPrintable(QString::number(width)));
    }
    delete canvas;
}

void TestPdfCanvas::closingTheViewWhileItDrawsIsSafe_data()
{
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("at once") << 0 << false;
    QTest::newRow("while drawing") << 2 << false;
    QTest::newRow("after a new document") << 2 << true;
}

void TestPdfCanvas::closingTheViewWhileItDrawsIsSafe()
{
    QFETCH(int, waitMs);
    QFETCH(bool, replaced);
    const QByteArray bytes = pdfOf(30);
    for (int round = 0; round < 5; ++round) {
        auto* window = new QWidget;
        window->resize(500, 1400);
        QPointer<PdfCanvas> canvas = PdfModule::createCanvas(window);
        QVERIFY(canvas);
        canvas->setGeometry(window->rect());
        window->show();
        QVERIFY(canvas->setDocument(bytes));
        // Several pages in sight and ahead: drawings queued and one under way.
        canvas->repaint();
        if (replaced) {
            QVERIFY(canvas->setDocument(pdfOf(3)));
            canvas->repaint();
        }
        QTest::qWait(waitMs);
        delete window;
        QVERIFY(!canvas);
        // What the worker had finished was posted to the canvas, and goes with it.
        QTest::qWait(20);
        QCoreApplication::processEvents();
    }
}

KELD_TEST(TestPdfCanvas);
#include "tst_pdf_canvas.moc"

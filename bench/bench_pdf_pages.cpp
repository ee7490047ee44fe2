// The artifact panel's PDF view on a 200-page document, shown in a window with its pages 900 px
// wide: the time from the bytes to the first page painted on screen, and, turning one page at a
// time at a reader's fast pace (one page per 50 ms), from each turn to that page painted. The
// pages are drawn on the view's worker thread; the time one page takes to draw there is reported
// beside them. The floor is the same page's content painted straight into an image of the same
// size on the UI thread, with no PDF between. Also reports how long loading the PDF module took
// (the first PDF shown pays it once).
//
// Prints one "RESULT <case>_ms=<value>" line per figure. Needs an X display or
// QT_QPA_PLATFORM=offscreen. Run: bench/run, or build-bench/bench/bench_pdf_pages.

#include "widgets/pdf_module.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int bppPages = 200;
constexpr int bppWidth = 900;    // the panel's width at a common window size, in pixels
constexpr int bppPaceMs = 50;    // one page turned per this many milliseconds
constexpr int bppMarginsPx = 24; // the view's margins either side of a page

// One page's content: a heading, forty lines of text and a framed box, in a page of `size`.
void bppPaintPage(QPainter& painter, const QSizeF& size, int page)
{
    const double unit = size.width() / 60.0;
    QFont heading = painter.font();
    heading.setPixelSize(int(unit * 2.2));
    painter.setFont(heading);
    painter.drawText(QPointF(unit * 4, unit * 5), QStringLiteral("Chapter %1").arg(page + 1));
    QFont body = heading;
    body.setPixelSize(int(unit * 1.1));
    painter.setFont(body);
    for (int line = 0; line < 40; ++line) {
        painter.drawText(QPointF(unit * 4, unit * (8 + line * 1.7)),
                         QStringLiteral("Line %1 of page %2: the quick brown fox jumps over the "
                                        "lazy dog, again and again.")
                             .arg(line + 1)
                             .arg(page + 1));
    }
    painter.drawRect(QRectF(unit * 4, unit * 78, unit * 52, unit * 6));
}

QByteArray bppMakeDocument()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    const QSizeF size = writer.pageLayout().paintRectPixels(72).size();
    for (int page = 0; page < bppPages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        bppPaintPage(painter, size, page);
    }
    painter.end();
    return bytes;
}

double bppMs(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

double bppMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs the loop until the canvas shows `page` or ten seconds pass; whether it did.
bool bppWaitShown(PdfCanvas* canvas, int page, bool& shown)
{
    if (shown) {
        return true;
    }
    QEventLoop loop;
    const QMetaObject::Connection done =
        QObject::connect(canvas, &PdfCanvas::pageShown, &loop, [&loop, page](int which) {
            if (which == page) {
                loop.quit();
            }
        });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(done);
    return shown;
}

void bppIdle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QByteArray document = bppMakeDocument();

    QElapsedTimer clock;
    clock.start();
    PdfFactory* factory = PdfModule::factory();
    const double moduleMs = bppMs(clock);
    if (!factory) {
        std::fprintf(stderr, "bench_pdf_pages: %s\n", qPrintable(PdfModule::errorText()));
        return 1;
    }
    QWidget host;
    PdfCanvas* canvas = factory->createPdfCanvas(&host);
    const int scrollBar = host.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, canvas);
    host.resize(bppWidth + bppMarginsPx + scrollBar, 800);
    canvas->setGeometry(host.rect());
    host.show();
    bppIdle(200);

    // Bytes to the first page painted: opening the document, drawing its first page and painting.
    clock.restart();
    if (!canvas->setDocument(document) || canvas->pageCount() != bppPages) {
        std::fputs("bench_pdf_pages: the document did not open\n", stderr);
        return 1;
    }
    bool firstShown = false;
    {
        const QMetaObject::Connection seen =
            QObject::connect(canvas, &PdfCanvas::pageShown, canvas,
                             [&firstShown](int page) { firstShown = firstShown || page == 0; });
        (void)bppWaitShown(canvas, 0, firstShown);
        QObject::disconnect(seen);
    }
    const double firstMs = bppMs(clock);
    if (!firstShown) {
        std::fputs("bench_pdf_pages: the first page was not painted\n", stderr);
        return 1;
    }
    const auto* column = canvas->findChild<QAbstractScrollArea*>();
    if (!column || column->viewport()->width() - bppMarginsPx != bppWidth) {
        std::fputs("bench_pdf_pages: the pages are not 900 px wide\n", stderr);
        return 1;
    }

    std::vector<double> next;
    for (int page = 1; page < bppPages; ++page) {
        bppIdle(bppPaceMs);
        bool shown = false;
        const QMetaObject::Connection seen =
            QObject::connect(canvas, &PdfCanvas::pageShown, canvas,
                             [&shown, page](int which) { shown = shown || which == page; });
        clock.restart();
        canvas->goToPage(page);
        (void)bppWaitShown(canvas, page, shown);
        next.push_back(bppMs(clock));
        QObject::disconnect(seen);
        if (!shown) {
            std::fprintf(stderr, "bench_pdf_pages: page %d was not painted\n", page + 1);
            return 1;
        }
    }

    // The drawing itself, as the worker does it, on a second canvas with nothing cached.
    PdfCanvas* drawer = factory->createPdfCanvas(nullptr);
    if (!drawer->setDocument(document)) {
        std::fputs("bench_pdf_pages: the document did not open twice\n", stderr);
        return 1;
    }
    std::vector<double> drawn;
    QImage first;
    for (int page = 0; page < bppPages; ++page) {
        clock.restart();
        const QImage image = drawer->renderPage(page, bppWidth);
        drawn.push_back(bppMs(clock));
        if (image.isNull()) {
            std::fprintf(stderr, "bench_pdf_pages: page %d did not draw\n", page + 1);
            return 1;
        }
        if (page == 0) {
            first = image;
        }
    }
    delete drawer;

    // The floor: the same content painted into an image of the first page's size.
    const QSize pixels = first.size();
    std::vector<double> floor;
    for (int page = 0; page < bppPages; ++page) {
        clock.restart();
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        bppPaintPage(painter, QSizeF(pixels), page);
        painter.end();
        floor.push_back(bppMs(clock));
    }

    std::printf("RESULT module_ms=%.1f\n", moduleMs);
    std::printf("RESULT first_page_ms=%.2f\n", firstMs);
    std::printf("RESULT first_page_floor_ms=%.2f\n", floor.front());
    std::printf("RESULT next_page_ms=%.2f\n", bppMedian(next));
    std::printf("RESULT next_page_longest_ms=%.2f\n", *std::max_element(next.begin(), next.end()));
    std::printf("RESULT next_page_floor_ms=%.2f\n", bppMedian(floor));
    std::printf("RESULT page_drawn_on_worker_ms=%.2f\n", bppMedian(drawn));
    std::fflush(stdout);
    return 0;
}

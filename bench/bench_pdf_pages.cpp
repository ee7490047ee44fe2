// The artifact panel's PDF view on a 200-page document, shown in a window with its pages 900 px
// wide: the time from the bytes to the first page painted on screen, and, turning one page at a
// time at a reader's fast pace (one page per 50 ms), from each turn to that page painted. The
// pages are drawn on the view's worker thread; the time one page takes to draw there is reported
// beside them. The floor (bench_pdf_floor, run from here in a process of its own so that Qt PDF
// starts as cold there as here) loads the same bytes into a QPdfDocument, draws the same page at
// the same size and paints it into a plain widget. Also reports how long loading the PDF module
// took (the first PDF shown pays it once).
//
// Prints one "RESULT <case>_ms=<value>" line per figure. Needs an X display or
// QT_QPA_PLATFORM=offscreen. Run: bench/run, or build-bench/bench/bench_pdf_pages.

#include "bench_pdf_document.h"
#include "widgets/pdf_module.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int bppPages = bpd::kPages;
constexpr int bppWidth = bpd::kWidth;
constexpr int bppPaceMs = 50; // one page turned per this many milliseconds
constexpr int bppMarginsPx = bpd::kMarginsPx;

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
    const QByteArray document = bpd::makeDocument();

    QElapsedTimer clock;
    clock.start();
    PdfFactory* factory = PdfModule::factory();
    const double moduleMs = bpd::ms(clock);
    if (!factory) {
        std::fprintf(stderr, "bench_pdf_pages: %s\n", qPrintable(PdfModule::errorText()));
        return 1;
    }
    QWidget host;
    PdfCanvas* canvas = factory->createPdfCanvas(&host);
    // The window leaves room for the bar the page column has, whatever its width.
    const auto* column = canvas->findChild<QAbstractScrollArea*>();
    if (!column) {
        std::fputs("bench_pdf_pages: the view has no page column\n", stderr);
        return 1;
    }
    const int scrollBar = column->verticalScrollBar()->sizeHint().width();
    host.resize(bppWidth + bppMarginsPx + scrollBar, bpd::kHeight);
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
    const double firstMs = bpd::ms(clock);
    if (!firstShown) {
        std::fputs("bench_pdf_pages: the first page was not painted\n", stderr);
        return 1;
    }
    if (column->viewport()->width() - bppMarginsPx != bppWidth) {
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
        next.push_back(bpd::ms(clock));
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
    for (int page = 0; page < bppPages; ++page) {
        clock.restart();
        const QImage image = drawer->renderPage(page, bppWidth);
        drawn.push_back(bpd::ms(clock));
        if (image.isNull()) {
            std::fprintf(stderr, "bench_pdf_pages: page %d did not draw\n", page + 1);
            return 1;
        }
    }
    delete drawer;

    // The floor, once this process is done drawing.
    QProcess floor;
    floor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    floor.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_pdf_floor"),
                QStringList());
    if (!floor.waitForFinished(120000) || floor.exitStatus() != QProcess::NormalExit ||
        floor.exitCode() != 0) {
        std::fputs("bench_pdf_pages: the floor did not run\n", stderr);
        return 1;
    }
    const QByteArray floorResults = floor.readAllStandardOutput();

    std::printf("RESULT module_ms=%.1f\n", moduleMs);
    std::printf("RESULT first_page_ms=%.2f\n", firstMs);
    std::printf("RESULT next_page_ms=%.2f\n", bpd::median(next));
    std::printf("RESULT next_page_longest_ms=%.2f\n", *std::max_element(next.begin(), next.end()));
    std::printf("RESULT page_drawn_on_worker_ms=%.2f\n", bpd::median(drawn));
    std::fputs(floorResults.constData(), stdout);
    std::fflush(stdout);
    return 0;
}

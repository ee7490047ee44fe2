// The floor of bench_pdf_pages, in a process of its own so that Qt PDF starts as cold as it does
// for the view: the same bytes loaded into a QPdfDocument, the first page drawn at the view's
// page size and painted into a plain widget of the view's size; then each next page the same way.
// No code of the client's between. Run by bench_pdf_pages, which reads its RESULT lines.

#include "bench_pdf_document.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Paints the page it holds at the view's margins; `painted` is set by each paint.
class BpfPageWidget final : public QWidget {
public:
    QImage page;
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(QPoint(bpd::kMarginsPx / 2, bpd::kMarginsPx / 2), page);
        painted = true;
    }
};

void bpfIdle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The page drawn at the view's width and painted; whether it was.
bool bpfShow(QPdfDocument& document, BpfPageWidget& widget, int page)
{
    const QSizeF points = document.pagePointSize(page);
    const QSize pixels(bpd::kWidth, qRound(points.height() * bpd::kWidth / points.width()));
    widget.page = document.render(page, pixels);
    widget.painted = false;
    widget.update();
    QElapsedTimer limit;
    limit.start();
    while (!widget.painted && limit.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return widget.painted && !widget.page.isNull();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QByteArray bytes = bpd::makeDocument();
    BpfPageWidget widget;
    widget.resize(bpd::kWidth + bpd::kMarginsPx, bpd::kHeight);
    QPdfDocument document;
    widget.show();
    bpfIdle(200);

    QElapsedTimer clock;
    clock.start();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() != bpd::kPages ||
        !bpfShow(document, widget, 0)) {
        std::fputs("bench_pdf_floor: the first page was not painted\n", stderr);
        return 1;
    }
    const double first = bpd::ms(clock);

    std::vector<double> next;
    for (int page = 1; page < bpd::kPages; ++page) {
        clock.restart();
        if (!bpfShow(document, widget, page)) {
            std::fprintf(stderr, "bench_pdf_floor: page %d was not painted\n", page + 1);
            return 1;
        }
        next.push_back(bpd::ms(clock));
    }
    std::printf("RESULT first_page_floor_ms=%.2f\n", first);
    std::printf("RESULT next_page_floor_ms=%.2f\n", bpd::median(next));
    std::fflush(stdout);
    return 0;
}

#include "widgets/pdf/pdf_document_canvas.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/themed_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QRegion>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

namespace {
constexpr int kPageSpacing = 8;
constexpr int kMargin = 12;

} // namespace

// The scrolling column the pages are painted in; the canvas keeps everything else.
class PdfPageColumn final : public QAbstractScrollArea {
public:
    explicit PdfPageColumn(PdfDocumentCanvas* canvas)
        : QAbstractScrollArea(canvas)
        , m_canvas(canvas)
    {
        ThemedScrollBar::install(this);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        verticalScrollBar()->setSingleStep(40);
        // The paint covers every pixel of the area it is given (the pages, the canvas around
        // them): a background filled first would only be painted over.
        viewport()->setAutoFillBackground(false);
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(viewport());
        m_canvas->paintPages(painter, event->rect());
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        m_canvas->relayout();
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }

private:
    PdfDocumentCanvas* m_canvas;
};

PdfDocumentCanvas::PdfDocumentCanvas(QWidget* parent)
    : PdfCanvas(parent)
    , m_document(new QPdfDocument(this))
    , m_column(new PdfPageColumn(this))
    , m_cache(kDefaultCacheBytes)
    , m_cancelled(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("PdfDocumentCanvas"));
    // Qt PDF draws one page at a time whatever the threads; one worker keeps the order of sight.
    m_pool.setMaxThreadCount(1);
    // The worker waits for the next drawing as long as the canvas lives, and is started with
    // the canvas: a thread started for the first page would delay it.
    m_pool.setExpiryTimeout(-1);
    m_pool.start([] {});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_column->setObjectName(QStringLiteral("PdfView"));
    m_column->setAccessibleName(QStringLiteral("PDF"));
    auto applyColours = [this] {
        QPalette palette = m_column->viewport()->palette();
        palette.setColor(QPalette::Window, AppTheme::documentCanvas(this));
        m_column->viewport()->setPalette(palette);
        m_column->viewport()->update();
    };
    applyColours();
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this, applyColours);
    column->addWidget(m_column);
}

PdfDocumentCanvas::~PdfDocumentCanvas()
{
    stopRendering();
    m_document->close();
}

void PdfDocumentCanvas::stopRendering()
{
    m_cancelled->store(true);
    m_pool.clear();
    m_pool.waitForDone();
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    ++m_generation;
    m_pending.clear();
}

bool PdfDocumentCanvas::setDocument(const QByteArray& bytes)
{
    stopRendering();
    m_cache.clear();
    m_shown.clear();
    m_pointSizes.clear();
    m_document->close();
    m_buffer.close();
    m_bytes = bytes;
    m_buffer.setBuffer(&m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_document->load(&m_buffer);
    const bool ready =
        m_document->status() == QPdfDocument::Status::Ready && m_document->pageCount() > 0;
    if (ready) {
        // Reading every page's size takes long in a long document: the column is laid out with
        // the first page's size for all until the worker has read them, after the pages in sight
        // (readPageSizes()).
        m_pointSizes.fill(m_document->pagePointSize(0), m_document->pageCount());
        m_sizesRead = false;
    }
    m_layoutWidth = 0;
    relayout();
    m_column->verticalScrollBar()->setValue(0);
    m_column->viewport()->update();
    return ready;
}

int PdfDocumentCanvas::pageCount() const
{
    return m_document->pageCount();
}

int PdfDocumentCanvas::pageWidth() const
{
    return qMax(1, m_column->viewport()->width() - 2 * kMargin);
}

int PdfDocumentCanvas::pageHeight(int page, int width) const
{
    const QSizeF points = m_pointSizes.value(page);
    if (points.width() <= 0) {
        return width;
    }
    return qMax(1, qRound(points.height() * width / points.width()));
}

void PdfDocumentCanvas::relayout()
{
    const int width = pageWidth();
    if (width == m_layoutWidth && m_tops.size() == m_pointSizes.size()) {
        return;
    }
    m_layoutWidth = width;
    m_tops.resize(m_pointSizes.size());
    int y = kMargin;
    for (qsizetype page = 0; page < m_pointSizes.size(); ++page) {
        m_tops[page] = y;
        y += pageHeight(int(page), width) + kPageSpacing;
    }
    m_contentHeight = m_pointSizes.isEmpty() ? 0 : y - kPageSpacing + kMargin;
    QScrollBar* bar = m_column->verticalScrollBar();
    bar->setPageStep(m_column->viewport()->height());
    bar->setRange(0, qMax(0, m_contentHeight - m_column->viewport()->height()));
    m_column->viewport()->update();
}

int PdfDocumentCanvas::currentPage() const
{
    const int y = m_column->verticalScrollBar()->value();
    for (qsizetype page = 0; page < m_tops.size(); ++page) {
        if (m_tops[page] + pageHeight(int(page), m_layoutWidth) + kPageSpacing > y + kMargin) {
            return int(page);
        }
    }
    return m_tops.isEmpty() ? 0 : int(m_tops.size() - 1);
}

void PdfDocumentCanvas::goToPage(int page)
{
    if (page < 0 || page >= m_tops.size()) {
        return;
    }
    m_column->verticalScrollBar()->setValue(m_tops[page] - kMargin);
}

int PdfDocumentCanvas::deviceWidth(int width, qreal ratio)
{
    return qMax(1, qRound(width * ratio));
}

quint64 PdfDocumentCanvas::cacheKey(int page, int width, qreal ratio)
{
    // The page above bit 32, the ratio in 64ths in the twelve bits under it, the width below.
    const quint64 ratioCode = quint64(qBound(1, qRound(ratio * 64), 0xFFF));
    return (quint64(quint32(page) & 0x7FFFFFFFu) << 32) | (ratioCode << 20) |
           quint64(quint32(width) & 0xFFFFFu);
}

quint64 PdfDocumentCanvas::bandKey(int page, int width, qreal ratio)
{
    return cacheKey(page, width, ratio) | (quint64(1) << 63);
}

QImage PdfDocumentCanvas::drawPage(QPdfDocument* document, int page, int width, qreal ratio,
                                   const QRect& rows)
{
    // The page's own size: the column may still be laid out with the first page's.
    const QSizeF points = document->pagePointSize(page);
    if (points.width() <= 0 || width <= 0) {
        return {};
    }
    const QSize pixels(width, qMax(1, qRound(points.height() * width / points.width())));
    const QRect band = rows.intersected(QRect(QPoint(0, 0), pixels));
    const bool banded = !rows.isNull() && !band.isEmpty() && band.size() != pixels;
    const QPoint offset = banded ? band.topLeft() : QPoint();
    QImage drawn;
    if (banded) {
        QPdfDocumentRenderOptions options;
        options.setScaledSize(pixels);
        options.setScaledClipRect(band);
        drawn = document->render(page, band.size(), options);
    } else {
        drawn = document->render(page, pixels);
    }
    drawn.setDevicePixelRatio(ratio);
    if (drawn.format() != QImage::Format_ARGB32) {
        drawn.setOffset(offset);
        return drawn;
    }
    // Laid on its white paper in place, opaque: a paint copies it without blending. One pass
    // over the pixels: most of a page is bare paper or solid ink, which need no arithmetic; an
    // edge pixel of alpha a is premultiplied (two channels at a time, rounded as Qt rounds) and
    // the paper under it adds 255 - a to each colour.
    const int across = drawn.width();
    for (int y = 0; y < drawn.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(drawn.scanLine(y));
        for (int x = 0; x < across; ++x) {
            const quint32 pixel = line[x];
            const quint32 alpha = pixel >> 24;
            if (alpha == 0) {
                line[x] = 0xFFFFFFFFu;
                continue;
            }
            if (alpha == 255u) {
                continue;
            }
            quint32 redBlue = (pixel & 0x00FF00FFu) * alpha;
            redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
            quint32 green = ((pixel >> 8) & 0xFFu) * alpha;
            green = (green + (green >> 8) + 0x80u) >> 8;
            const quint32 paper = 255u - alpha;
            line[x] = 0xFF000000u | (redBlue + paper * 0x00010001u) | ((green + paper) << 8);
        }
    }
    drawn.reinterpretAsFormat(QImage::Format_RGB32);
    drawn.setOffset(offset);
    return drawn;
}

namespace {

// The device pixels under `logical` on a device of `ratio`, every pixel it touches.
QRect pdfToDevice(const QRect& logical, qreal ratio)
{
    if (ratio == 1) {
        return logical;
    }
    return QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio)
        .toAlignedRect();
}

// The logical pixels wholly covered by the device pixels `device` on a device of `ratio`.
QRect pdfCoveredBy(const QRect& device, qreal ratio)
{
    if (ratio == 1 || device.isEmpty()) {
        return device;
    }
    const int left = qCeil(device.left() / ratio);
    const int top = qCeil(device.top() / ratio);
    const int right = qFloor((device.right() + 1) / ratio);
    const int bottom = qFloor((device.bottom() + 1) / ratio);
    return QRect(left, top, right - left, bottom - top);
}

// The pixel ratio of what `painter` paints on: the device it was opened on, or the one a
// render redirected it to.
qreal pdfPaintRatio(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device =
        engine && engine->paintDevice() ? engine->paintDevice() : painter.device();
    return device ? qMax(qreal(1), device->devicePixelRatioF()) : qreal(1);
}

} // namespace

void PdfDocumentCanvas::paintPages(QPainter& painter, const QRect& area)
{
    const QColor canvas = m_column->viewport()->palette().color(QPalette::Window);
    if (m_tops.isEmpty()) {
        painter.fillRect(area, canvas);
        return;
    }
    // Each pixel painted once: the pages, then the canvas around them.
    QRegion around(area);
    const int offset = m_column->verticalScrollBar()->value();
    const int width = m_layoutWidth;
    const qreal ratio = pdfPaintRatio(painter);
    m_ratio = ratio;
    const int across = deviceWidth(width, ratio);
    const QRect sight = area.translated(0, offset);
    // All that the viewport shows, whatever part of it this paint covers.
    const QRect inView(0, offset, m_column->viewport()->width(), m_column->viewport()->height());
    QList<int> shown;
    int last = -1;
    for (qsizetype index = 0; index < m_tops.size(); ++index) {
        const int page = int(index);
        const QRect rect(kMargin, m_tops[page], width, pageHeight(page, width));
        if (rect.top() > sight.bottom()) {
            break;
        }
        if (!rect.intersects(sight)) {
            continue;
        }
        last = page;
        const QRect onScreen = rect.translated(0, -offset);
        const QRect painted = onScreen.intersected(area);
        around -= painted;
        const quint64 key = cacheKey(page, across, ratio);
        const QRect inPage = painted.translated(-onScreen.topLeft());
        // What is painted of the page in the drawing's pixels, within the page.
        const QRect inDevice =
            pdfToDevice(inPage, ratio).intersected(QRect(0, 0, across, pageHeight(page, across)));
        const QImage* image = m_cache.object(key);
        const QImage* band = image ? nullptr : m_cache.object(bandKey(page, across, ratio));
        if (!image && !band) {
            // Asked for before anything is painted: the worker draws it while this paint goes on.
            requestInSight(page, rect, inView, ratio);
        }
        // Bare paper where no drawing of the page covers what is painted, and only there.
        const QRect covered = image  ? QRect(QPoint(0, 0), image->size())
                              : band ? QRect(band->offset(), band->size())
                                     : QRect();
        for (const QRect& bare : QRegion(inPage) - pdfCoveredBy(covered, ratio)) {
            painter.fillRect(bare.translated(onScreen.topLeft()), AppTheme::tokens(this).pagePaper);
        }
        // The drawing carries the ratio: its pixels `source` land where they lie in the page.
        const auto paintDrawn = [&](const QImage& drawn, const QRect& source) {
            if (source.isEmpty()) {
                return;
            }
            const QPoint inDrawing = source.topLeft() - drawn.offset();
            if (ratio == 1) {
                painter.drawImage(source.topLeft() + onScreen.topLeft(), drawn,
                                  QRect(inDrawing, source.size()));
                return;
            }
            painter.drawImage(QPointF(onScreen.topLeft()) + QPointF(source.topLeft()) / ratio,
                              drawn, QRectF(inDrawing, source.size()));
        };
        if (image) {
            paintDrawn(*image, inDevice.intersected(image->rect()));
            if (!m_shown.contains(key)) {
                m_shown.insert(key);
                shown.append(page);
            }
            continue;
        }
        if (band) {
            const QRect bandRect(band->offset(), band->size());
            paintDrawn(*band, inDevice.intersected(bandRect));
            if (bandRect.contains(inDevice) && !m_shown.contains(key)) {
                m_shown.insert(key);
                shown.append(page);
            }
            requestPage(page, across, ratio);
        }
    }
    for (const QRect& rect : around) {
        painter.fillRect(rect, canvas);
    }
    // The pages below the sight are asked for once this frame is out: a drawing started during
    // the paint would take the processor from it.
    if (last >= 0 && !m_aheadQueued) {
        m_aheadQueued = true;
        QMetaObject::invokeMethod(this, &PdfDocumentCanvas::requestPagesAhead,
                                  Qt::QueuedConnection);
    }
    if (!m_sizesRead) {
        readPageSizes();
    }
    for (int page : shown) {
        Q_EMIT pageShown(page);
    }
}

void PdfDocumentCanvas::requestInSight(int page, const QRect& rect, const QRect& inView,
                                       qreal ratio)
{
    const int width = deviceWidth(rect.width(), ratio);
    if (!m_pending.contains(cacheKey(page, width, ratio))) {
        // What is in view of the page is drawn first; it is all the reader sees for now. The band
        // holds every device row the view touches.
        const QRect visible = rect.intersected(inView).translated(-rect.topLeft());
        if (visible.height() < rect.height()) {
            requestPage(page, width, ratio, pdfToDevice(visible, ratio));
        }
    }
    requestPage(page, width, ratio);
}

void PdfDocumentCanvas::requestPagesAhead()
{
    m_aheadQueued = false;
    if (m_tops.isEmpty()) {
        return;
    }
    const int width = deviceWidth(m_layoutWidth, m_ratio);
    const int bottom = m_column->verticalScrollBar()->value() + m_column->viewport()->height();
    int last = 0;
    while (last + 1 < m_tops.size() && m_tops[last + 1] <= bottom) {
        ++last;
    }
    for (int ahead = 1; ahead <= kPagesAhead && last + ahead < m_tops.size(); ++ahead) {
        requestPage(last + ahead, width, m_ratio);
    }
}

void PdfDocumentCanvas::requestPage(int page, int width, qreal ratio, const QRect& rows)
{
    const quint64 full = cacheKey(page, width, ratio);
    const quint64 key = rows.isNull() ? full : bandKey(page, width, ratio);
    if (m_pending.contains(key) || m_cache.contains(key) || m_cache.contains(full)) {
        return;
    }
    m_pending.insert(key);
    m_pool.start([this, document = m_document, cancelled = m_cancelled, generation = m_generation,
                  key, page, width, ratio, rows] {
        if (cancelled->load()) {
            return;
        }
        QImage image = drawPage(document, page, width, ratio, rows);
        if (cancelled->load()) {
            return;
        }
        // Posted to the canvas: dropped with it when it goes first.
        QMetaObject::invokeMethod(
            this,
            [this, generation, key, page, image = std::move(image)] {
                pageRendered(generation, key, page, image);
            },
            Qt::QueuedConnection);
    });
}

void PdfDocumentCanvas::readPageSizes()
{
    m_sizesRead = true;
    m_pool.start(
        [this, document = m_document, cancelled = m_cancelled, generation = m_generation] {
            QList<QSizeF> sizes;
            const int pages = document->pageCount();
            sizes.reserve(pages);
            for (int page = 0; page < pages && !cancelled->load(); ++page) {
                sizes.append(document->pagePointSize(page));
            }
            if (cancelled->load()) {
                return;
            }
            QMetaObject::invokeMethod(
                this, [this, generation, sizes] { pageSizesRead(generation, sizes); },
                Qt::QueuedConnection);
        },
        -1);
}

void PdfDocumentCanvas::pageSizesRead(quint64 generation, const QList<QSizeF>& sizes)
{
    if (generation != m_generation || sizes.size() != m_pointSizes.size() ||
        sizes == m_pointSizes) {
        return;
    }
    const int page = currentPage();
    m_pointSizes = sizes;
    m_layoutWidth = 0;
    relayout();
    goToPage(page);
}

void PdfDocumentCanvas::pageRendered(quint64 generation, quint64 key, int page, const QImage& image)
{
    if (generation != m_generation) {
        return;
    }
    m_pending.remove(key);
    if (image.isNull()) {
        return;
    }
    const quint64 bandBit = quint64(1) << 63;
    const quint64 full = key & ~bandBit;
    QRect changed(QPoint(0, 0), image.size());
    if (key == full) {
        m_cache.remove(full | bandBit);
        m_shown.remove(full);
    } else if (m_cache.contains(full)) {
        return;
    } else {
        changed.translate(image.offset());
    }
    m_cache.insert(key, new QImage(image), image.sizeInBytes());
    if (page >= m_tops.size() ||
        full != cacheKey(page, deviceWidth(m_layoutWidth, m_ratio), m_ratio)) {
        return;
    }
    const int offset = m_column->verticalScrollBar()->value();
    const QRect logical = m_ratio == 1 ? changed
                                       : QRectF(QPointF(changed.topLeft()) / m_ratio,
                                                QSizeF(changed.size()) / m_ratio)
                                             .toAlignedRect();
    m_column->viewport()->update(logical.translated(kMargin, m_tops[page] - offset));
}

QImage PdfDocumentCanvas::renderPage(int page, int width)
{
    if (page < 0 || page >= m_pointSizes.size() || width <= 0) {
        return {};
    }
    // Drawn for a device of ratio 1: `width` is the drawing's pixels.
    const quint64 key = cacheKey(page, width, 1);
    if (const QImage* cached = m_cache.object(key)) {
        return *cached;
    }
    QImage image = drawPage(m_document, page, width, 1);
    if (!image.isNull()) {
        m_cache.insert(key, new QImage(image), image.sizeInBytes());
    }
    return image;
}

void PdfDocumentCanvas::setPageCacheLimit(qint64 bytes)
{
    m_cache.setMaxCost(qMax<qint64>(0, bytes));
}

qint64 PdfDocumentCanvas::pageCacheBytes() const
{
    return m_cache.totalCost();
}

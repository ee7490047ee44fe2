#pragma once

#include "widgets/pdf_module.h"

#include <QBuffer>
#include <QCache>
#include <QList>
#include <QRect>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <memory>

class QPdfDocument;
class PdfPageColumn;

// The PDF canvas over Qt PDF: every page in one scrolling column, fitted to the width. A page is
// drawn on a worker thread when it comes into sight, and the next pages below the sight ahead of
// it; the drawings are kept in a cache bounded in bytes, the least recently used going first.
// A page that comes into sight undrawn has the band of it in sight drawn first, then the whole
// page; the band stays in the cache until the page replaces it.
// Pages are drawn at the pixels of the device they are painted on (the logical width times its
// pixel ratio) and carry that ratio, so a page on a dense screen is as sharp as the screen; a
// drawing is kept under its device width and ratio, and a change of screen draws the pages again.
// The document reads from a copy of the bytes that lives as long as the canvas; the canvas waits
// for a drawing under way before the document closes, and drops the drawings still queued.
class PdfDocumentCanvas final : public PdfCanvas {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultCacheBytes = qint64(96) << 20;
    // The pages drawn ahead below the last one in sight.
    static constexpr int kPagesAhead = 2;

    explicit PdfDocumentCanvas(QWidget* parent = nullptr);
    ~PdfDocumentCanvas() override;

    [[nodiscard]] bool setDocument(const QByteArray& bytes) override;
    [[nodiscard]] int pageCount() const override;
    [[nodiscard]] int currentPage() const override;
    void goToPage(int page) override;
    [[nodiscard]] QImage renderPage(int page, int width) override;
    void setPageCacheLimit(qint64 bytes) override;
    [[nodiscard]] qint64 pageCacheBytes() const override;

private:
    friend class PdfPageColumn;

    // The render jobs of one document share it; set when the document goes.
    using Cancelled = std::shared_ptr<std::atomic<bool>>;

    void stopRendering();
    void relayout();
    void paintPages(QPainter& painter, const QRect& area);
    // The page `width` device pixels wide, drawn for a device of `ratio`; `rows`, when given,
    // asks for that band of the page only (in the drawing's pixels).
    void requestPage(int page, int width, qreal ratio, const QRect& rows = QRect());
    // A page in sight with nothing drawn: its band in `inView` first, then the whole page
    // (`rect` and `inView` in the column's coordinates).
    void requestInSight(int page, const QRect& rect, const QRect& inView, qreal ratio);
    void requestPagesAhead();
    void readPageSizes();
    void pageSizesRead(quint64 generation, const QList<QSizeF>& sizes);
    void pageRendered(quint64 generation, quint64 key, int page, const QImage& image);
    [[nodiscard]] int pageWidth() const;
    [[nodiscard]] int pageHeight(int page, int width) const;
    // The device pixels across a page laid out `width` wide, on a device of `ratio`.
    [[nodiscard]] static int deviceWidth(int width, qreal ratio);
    [[nodiscard]] static quint64 cacheKey(int page, int width, qreal ratio);
    [[nodiscard]] static quint64 bandKey(int page, int width, qreal ratio);
    // The page `width` pixels wide for a device of `ratio`, or only its band `rows` (the image's
    // offset then gives the band's top left in the page's pixels).
    [[nodiscard]] static QImage drawPage(QPdfDocument* document, int page, int width, qreal ratio,
                                         const QRect& rows = QRect());

    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfDocument* m_document;
    PdfPageColumn* m_column;
    // The page sizes in points, read once per document, and the column laid out at a width.
    QList<QSizeF> m_pointSizes;
    QList<int> m_tops;
    int m_layoutWidth = 0;
    // The pixel ratio of the device the pages were last painted on.
    qreal m_ratio = 1;
    int m_contentHeight = 0;
    bool m_sizesRead = true;
    bool m_aheadQueued = false;
    QCache<quint64, QImage> m_cache;
    QSet<quint64> m_pending;
    QSet<quint64> m_shown;
    QThreadPool m_pool;
    Cancelled m_cancelled;
    quint64 m_generation = 0;
};

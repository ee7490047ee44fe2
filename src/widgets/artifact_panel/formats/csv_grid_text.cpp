#include "widgets/artifact_panel/formats/csv_grid_text.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// The width drawText gives a line it does not wrap.
constexpr qreal kCsvGridUnwrappedWidth = 16777216;

// Characters after which drawText starts a new line.
bool csvGridTextMayBreak(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
}

} // namespace

CsvGridTextCache::CsvGridTextCache(int capacity)
    : m_lines(capacity)
{
}

CsvGridTextCache::Line* CsvGridTextCache::lineFor(QPainter* painter, const QRect& box,
                                                  const QString& text, bool elide)
{
    const QFont& font = painter->font();
    Key key{text, box.width(), font.pixelSize(), font.weight(), elide};
    if (Line* line = m_lines.object(key)) {
        if (line->font == font && line->direction == painter->layoutDirection()) {
            return line;
        }
        m_lines.remove(key);
    }
    const QString shown =
        elide ? QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()) : text;
    auto line = std::make_unique<Line>();
    line->font = font;
    line->direction = painter->layoutDirection();
    // As drawText lays out one line: no wrapping, trailing spaces counted, the text's direction
    // the painter's.
    line->layout = std::make_unique<QTextLayout>(shown, font);
    QTextOption option;
    option.setTextDirection(painter->layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    line->layout->setTextOption(option);
    line->layout->setCacheEnabled(true);
    line->layout->beginLayout();
    QTextLine laid = line->layout->createLine();
    if (laid.isValid()) {
        laid.setLineWidth(kCsvGridUnwrappedWidth);
        laid.setPosition(QPointF(0, 0));
        line->width = laid.naturalTextWidth();
        line->height = laid.ascent() + laid.descent();
    }
    line->layout->endLayout();
    Line* kept = line.get();
    m_lines.insert(std::move(key), line.release());
    return kept;
}

void CsvGridTextCache::draw(QPainter* painter, const QRect& box, Qt::Alignment alignment,
                            const QString& text, bool elide)
{
    if (text.isEmpty()) {
        return;
    }
    // Right to left, drawText puts "left" on the right: it draws those itself.
    if (csvGridTextMayBreak(text) || painter->layoutDirection() == Qt::RightToLeft) {
        painter->drawText(
            box, int(alignment),
            elide ? QFontMetrics(painter->font()).elidedText(text, Qt::ElideRight, box.width())
                  : text);
        return;
    }
    Line* line = lineFor(painter, box, text, elide);
    if (!line || line->layout->lineCount() == 0) {
        return;
    }
    const QRectF r(box);
    const bool centred = alignment & Qt::AlignHCenter;
    const qreal yoff = (r.height() - line->height) / 2;
    const qreal xoff = centred ? (r.width() - line->width) / 2 : 0;
    const bool clip = !r.contains(QRectF(r.x() + xoff, r.y() + yoff, line->width, line->height));
    if (clip) {
        painter->save();
        painter->setClipRect(r, Qt::IntersectClip);
    }
    const QTextLine laid = line->layout->lineAt(0);
    const qreal x = centred ? (r.width() - laid.horizontalAdvance()) / 2 : 0;
    laid.draw(painter, QPointF(r.x() + x, r.y() + yoff));
    if (clip) {
        painter->restore();
    }
}

#include "theme/ui/elided_text_cache.h"

#include "theme/ui/text_lines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>

#include <algorithm>

ElidedTextCache::ElidedTextCache(int capacity)
    : m_capacity(std::max(1, capacity))
{
}

const ElidedTextCache::Entry& ElidedTextCache::entry(const QString& text, const QFont& font,
                                                     int width)
{
    Key key{text, font, width};
    if (auto found = m_entries.constFind(key); found != m_entries.constEnd()) {
        return *found;
    }
    if (m_entries.size() >= m_capacity) {
        m_entries.clear();
    }
    const QFontMetricsF metrics(font);
    Entry made;
    made.ascent = metrics.ascent();
    made.descent = metrics.descent();
    // Shaped whole first: most cells fit, and then the one shaping serves both the measure and
    // the paint.
    made.shown = text;
    made.shaped = shapedLine(text, font);
    made.width = made.shaped.size().width();
    if (made.width > width) {
        made.shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
        made.shaped = shapedLine(made.shown, font);
        made.width = made.shaped.size().width();
    }
    return *m_entries.insert(std::move(key), std::move(made));
}

QString ElidedTextCache::shownText(const QString& text, const QFont& font, int width)
{
    return entry(text, font, width).shown;
}

void ElidedTextCache::draw(QPainter& painter, const QRectF& box, const QString& text,
                           const QFont& font, Qt::Alignment alignment)
{
    const Entry& shaped = entry(text, font, int(box.width()));
    if (shaped.shown.isEmpty()) {
        return;
    }
    double x = box.left();
    if (alignment & Qt::AlignHCenter) {
        x = box.left() + (box.width() - shaped.width) / 2.0;
    } else if (alignment & Qt::AlignRight) {
        x = box.right() - shaped.width;
    }
    // A static text is placed by the top of its line, which is ascent and descent high.
    const double line = shaped.ascent + shaped.descent;
    double y = box.top();
    if (alignment & Qt::AlignVCenter) {
        y = box.top() + (box.height() - line) / 2.0;
    } else if (alignment & Qt::AlignBottom) {
        y = box.bottom() - line;
    }
    painter.setFont(font);
    painter.drawStaticText(QPointF(x, y), shaped.shaped);
}

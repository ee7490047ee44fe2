#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QPainter;
class QRectF;

// One-line texts cut at a width with an ellipsis and shaped once, for painters that draw the
// same cells frame after frame (the rows of a list or table). An entry is the text, the font and
// the width it was cut at; painting it again only places the shaped glyphs. The cache keeps at
// most `capacity` entries and starts over when it is full.
class ElidedTextCache {
public:
    explicit ElidedTextCache(int capacity = 1024);

    // `text` on one line inside `box`, cut with an ellipsis at the box's width, placed by the
    // alignment (left, centre or right; top, centre or bottom) as QPainter::drawText places one
    // line, in `font` and the painter's pen.
    void draw(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

    // The text as it is painted at `width`: whole when it fits, else cut with an ellipsis.
    [[nodiscard]] QString shownText(const QString& text, const QFont& font, int width);

    [[nodiscard]] int size() const { return int(m_entries.size()); }
    void clear() { m_entries.clear(); }

private:
    struct Key {
        QString text;
        QFont font;
        int width = 0;
        friend bool operator==(const Key& a, const Key& b)
        {
            return a.width == b.width && a.text == b.text && a.font == b.font;
        }
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.font, key.width);
        }
    };
    struct Entry {
        QString shown;
        QStaticText shaped;
        double width = 0;
        double ascent = 0;
        double descent = 0;
    };
    const Entry& entry(const QString& text, const QFont& font, int width);

    int m_capacity;
    QHash<Key, Entry> m_entries;
};

#pragma once

#include <QCache>
#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;
class QRect;

// The lines of text the grid's cells show, each laid out once and drawn again from its layout
// while it stays among the most recently drawn ones: scrolling lays out only the cells that come
// into view. A line draws exactly what QPainter::drawText draws for the text in the same box with
// the same alignment (after the ellipsis, when asked for). Text that could break into several
// lines, and any text on a right-to-left painter, is drawn by drawText itself.
class CsvGridTextCache {
public:
    explicit CsvGridTextCache(int capacity = 2048);

    // Draws `text` in the painter's font and pen, in `box` aligned by `alignment` (left or
    // horizontally centred, vertically centred); with `elide`, cut with an ellipsis to the
    // box's width first.
    void draw(QPainter* painter, const QRect& box, Qt::Alignment alignment, const QString& text,
              bool elide);

    [[nodiscard]] int size() const { return int(m_lines.size()); }

private:
    struct Key {
        QString text;
        int width = 0;
        int pixelSize = 0;
        int weight = 0;
        bool elide = false;
        bool operator==(const Key& other) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.width, key.pixelSize, key.weight, key.elide);
        }
    };
    struct Line {
        std::unique_ptr<QTextLayout> layout;
        QFont font;
        Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
        qreal width = 0;
        qreal height = 0;
    };

    [[nodiscard]] Line* lineFor(QPainter* painter, const QRect& box, const QString& text,
                                bool elide);

    QCache<Key, Line> m_lines;
};

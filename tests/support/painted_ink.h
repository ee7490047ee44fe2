#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// What a grabbed text looks like, read from its pixels: where the ink is, whether a line runs
// through it, which way it leans. For checks of a look a label is asked for (struck through,
// italic, bold), which a property of the widget cannot prove.
namespace PaintedInk {

// A widget painted alone on `background`, at its current size.
inline QImage painted(QWidget* widget, const QColor& background = Qt::white)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// `part` as `root` draws it on screen, effects of the widgets between them included (a faded
// card, a clip); the background is read from the part's top-left pixel.
struct Grabbed {
    QImage image;
    QColor background;
};
inline Grabbed grabbedPart(QWidget* root, QWidget* part)
{
    const QImage whole = root->grab().toImage();
    const QRect area(part->mapTo(root, QPoint(0, 0)), part->size());
    const QImage image = whole.copy(area.intersected(whole.rect()));
    return {image, image.isNull() ? QColor(Qt::white) : QColor(image.pixel(0, 0))};
}

// A pixel clearly off the background (antialiased edges count from about a third of coverage).
inline bool isInk(QRgb pixel, QRgb background)
{
    const int d = std::max({std::abs(qRed(pixel) - qRed(background)),
                            std::abs(qGreen(pixel) - qGreen(background)),
                            std::abs(qBlue(pixel) - qBlue(background))});
    return d > 64;
}

inline QRect inkBounds(const QImage& image, const QColor& background = Qt::white)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y), background.rgb())) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

inline int inkCount(const QImage& image, const QColor& background = Qt::white)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += isInk(image.pixel(x, y), background.rgb()) ? 1 : 0;
        }
    }
    return count;
}

// The longest unbroken horizontal run of ink in any row.
inline int longestRun(const QImage& image, const QColor& background = Qt::white)
{
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = isInk(image.pixel(x, y), background.rgb()) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The rows holding one run of ink across nearly all of the ink's width, gaps between letters
// and words included.
inline QList<int> crossingRows(const QImage& image, const QColor& background = Qt::white)
{
    const QRect bounds = inkBounds(image, background);
    QList<int> rows;
    if (bounds.width() <= 20) {
        return rows;
    }
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = isInk(image.pixel(x, y), background.rgb()) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= bounds.width() * 0.9) {
            rows.append(y);
        }
    }
    return rows;
}

// A line drawn through the text: a crossing row above the ink's lowest fifth.
inline bool struckThrough(const QImage& image, const QColor& background = Qt::white)
{
    const QRect bounds = inkBounds(image, background);
    for (const int y : crossingRows(image, background)) {
        if (y < bounds.bottom() - bounds.height() / 5) {
            return true;
        }
    }
    return false;
}

// A line drawn under the text: a crossing row in the ink's lowest fifth.
inline bool underlined(const QImage& image, const QColor& background = Qt::white)
{
    const QRect bounds = inkBounds(image, background);
    for (const int y : crossingRows(image, background)) {
        if (y >= bounds.bottom() - bounds.height() / 5) {
            return true;
        }
    }
    return false;
}

// How far the ink leans: the slope of the ink's x against its height (positive leaning right
// as it rises). Upright stems give about 0, an italic about 0.2.
inline double slant(const QImage& image, const QColor& background = Qt::white)
{
    double n = 0, sy = 0, sx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y), background.rgb())) {
                const double up = -y;
                n += 1;
                sy += up;
                sx += x;
                syy += up * up;
                sxy += up * x;
            }
        }
    }
    const double spread = n * syy - sy * sy;
    return n < 2 || spread == 0 ? 0 : (n * sxy - sy * sx) / spread;
}

} // namespace PaintedInk

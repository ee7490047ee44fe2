#pragma once

#include "theme/ui/kit/state_parts.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// What a loading placeholder is made of, read from the kit's parts under a root: the shapes of
// every skeleton block and every skeleton line, placed in the root's coordinates, and whether
// each is painted where it stands. For checks that a loading phase shows the shapes a screen asks
// for (bars, circles, cards, their sizes and counts).
namespace SkeletonReading {

// The kit's parts carry no meta-object of their own, so findChildren<SkeletonBlock*>() would
// answer every widget: these pick them out by their type.
template <typename Part> inline QList<Part*> partsOf(QWidget* root)
{
    QList<Part*> out;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (auto* part = dynamic_cast<Part*>(widget)) {
            out.append(part);
        }
    }
    return out;
}
inline QList<SkeletonBlock*> blocks(QWidget* root)
{
    return partsOf<SkeletonBlock>(root);
}
inline QList<SkeletonLine*> lines(QWidget* root)
{
    return partsOf<SkeletonLine>(root);
}

struct Placed {
    SkeletonShape::Kind kind;
    QRectF rect;    // in the root's coordinates
    bool secondary; // drawn fainter
};

// Every shape of the kit's blocks and lines under `root` (a line counts as a bar), top to bottom
// and then left to right, at zoom 1. Lay `root` out first (resize and show it).
inline QList<Placed> shapes(QWidget* root)
{
    QList<Placed> out;
    for (const SkeletonBlock* block : blocks(root)) {
        if (!block->isVisibleTo(root)) {
            continue;
        }
        const QPointF origin = block->mapTo(root, QPoint(0, 0));
        for (const SkeletonShape& shape : block->shapes()) {
            const QRectF rect =
                shape.placed(block->width(), 1, block->window()->width(), block->style().fitsWidth);
            out.append({shape.kind, rect.translated(origin), shape.secondary});
        }
    }
    for (const SkeletonLine* line : lines(root)) {
        if (!line->isVisibleTo(root)) {
            continue;
        }
        out.append({SkeletonShape::Kind::bar,
                    QRectF(QPointF(line->mapTo(root, QPoint(0, 0))), QSizeF(line->size())), false});
    }
    std::stable_sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) {
        if (std::abs(a.rect.top() - b.rect.top()) > 0.5) {
            return a.rect.top() < b.rect.top();
        }
        return a.rect.left() < b.rect.left();
    });
    return out;
}

// The shapes of `kind` under `root`.
inline QList<Placed> shapesOf(QWidget* root, SkeletonShape::Kind kind)
{
    QList<Placed> out;
    for (const Placed& p : shapes(root)) {
        if (p.kind == kind) {
            out.append(p);
        }
    }
    return out;
}

// The first shape whose centre is painted in the colour of the ground just outside its left edge
// (or its top edge when it starts at the root's left), -1 when every shape is on the screen, not
// only in the data. `image` is the root grabbed.
inline int firstUnpainted(const QImage& image, const QList<Placed>& placed)
{
    for (int i = 0; i < placed.size(); ++i) {
        const Placed& p = placed.at(i);
        const QPoint centre = p.rect.center().toPoint();
        QPoint outside(qRound(p.rect.left()) - 2, centre.y());
        if (outside.x() < 0) {
            outside = QPoint(centre.x(), qRound(p.rect.top()) - 2);
        }
        if (!image.rect().contains(centre) || !image.rect().contains(outside) ||
            image.pixel(centre) == image.pixel(outside)) {
            return i;
        }
    }
    return -1;
}

// The sizes of `placed` as whole logical pixels, for comparing with a table.
inline QList<QSize> sizes(const QList<Placed>& placed)
{
    QList<QSize> out;
    for (const Placed& p : placed) {
        out.append(p.rect.size().toSize());
    }
    return out;
}

} // namespace SkeletonReading

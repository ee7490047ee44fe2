#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;
class QPainterPath;
class QTransform;

// One box shadow; every shadow uses the normal blur style.
struct BoxShadow {
    QColor color;
    QPointF offset;
    double blur = 0;
    double spread = 0;

    [[nodiscard]] bool operator==(const BoxShadow&) const = default;
};

struct CornerRadii {
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;

    [[nodiscard]] static constexpr CornerRadii all(double r) { return {r, r, r, r}; }
    [[nodiscard]] static constexpr CornerRadii top(double r) { return {r, r, 0, 0}; }
    [[nodiscard]] bool operator==(const CornerRadii&) const = default;
};

// The outline of `rect` with per-corner radii; each radius is held to half the shorter side.
[[nodiscard]] QPainterPath roundedRectPath(const QRectF& rect, const CornerRadii& radii);

// A fill, a border on all sides, corner radii and a shadow list.
struct BoxDecoration {
    QColor fill;
    QColor borderColor;
    double borderWidth = 0;
    CornerRadii radius;
    QList<BoxShadow> shadows;

    [[nodiscard]] bool operator==(const BoxDecoration&) const = default;

    // Paints shadows, fill and border of `rect` (the border sits inside the rect). Shadows need
    // room outside the rect: the caller leaves a margin of at least blur + spread + offset. The
    // shadows come from a cached picture of them (cut in nine for a large box, whole for a small
    // one), which matches painting their outlines straight onto the destination but for rounding.
    void paint(QPainter& painter, const QRectF& rect) const;

    // As paint(), with the fill and border copied from a kept picture of them where the copy lands
    // on the same pixels: a box of whole device pixels, not too large to keep, under a painter
    // that moves by whole device pixels and scales by its device's pixel ratio only, opaque and in
    // the normal mode. Elsewhere it paints as paint() does. The picture's key names the colours,
    // the border, the radii (already scaled by the caller's zoom), the size and the pixel ratio.
    // For boxes painted again and again in one look (the cards of a page); a box whose colours
    // change on every frame gains nothing from it.
    void paintKept(QPainter& painter, const QRectF& rect) const;

    // Starts drawing, on a thread of the toolkit's pool, the shadows' picture that paint() will
    // take for `rect` under a painter whose device transform is `toDevice`, and returns at once.
    // The paint then takes it, waiting for the rest if it is still being drawn, instead of
    // drawing it then: a window's first frame otherwise waits for each picture in turn. Nothing
    // is started where the picture is kept or under way already, the shadows are not painted
    // from a picture, a few pictures are under way, or no thread of the pool is free. A picture
    // that is never painted (the box changed first) is kept as a painted one is. UI thread only.
    void prepareShadows(const QRectF& rect, const QTransform& toDevice) const;

    // One shadow of `rect` as a stack of widening translucent outlines drawn straight onto the
    // painter, outside the rounded rect only: close to a Gaussian blur of the shadow's radius.
    static void paintShadowOutlines(QPainter& painter, const QRectF& rect,
                                    const CornerRadii& radius, const BoxShadow& shadow);
};

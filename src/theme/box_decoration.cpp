#include "theme/box_decoration.h"

#include "theme/ui/cached_paint.h"
#include "theme/ui/row_bands.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QRegion>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

void BoxDecoration::paintShadowOutlines(QPainter& painter, const QRectF& rect,
                                        const CornerRadii& radius, const BoxShadow& s)
{
    if (s.color.alpha() == 0) {
        return;
    }
    const QRectF base =
        rect.translated(s.offset).adjusted(-s.spread, -s.spread, s.spread, s.spread);
    if (base.width() <= 0 || base.height() <= 0) {
        return;
    }
    const int steps = std::max(1, int(std::ceil(s.blur / 2.0)));
    const double stepAlpha = s.color.alphaF() / steps;
    painter.save();
    painter.setPen(Qt::NoPen);
    QPainterPath clip;
    clip.addRect(painter.window().adjusted(-1000, -1000, 1000, 1000));
    clip -= roundedRectPath(rect, radius);
    painter.setClipPath(clip, Qt::IntersectClip);
    for (int i = 0; i < steps; ++i) {
        const double grow = s.blur / 2.0 * (double(steps - i) / steps);
        CornerRadii r = radius;
        r.topLeft += grow;
        r.topRight += grow;
        r.bottomRight += grow;
        r.bottomLeft += grow;
        QColor c = s.color;
        c.setAlphaF(std::clamp(stepAlpha, 0.0, 1.0));
        painter.setBrush(c);
        painter.drawPath(roundedRectPath(base.adjusted(-grow, -grow, grow, grow), r));
    }
    painter.restore();
}

namespace {
// The shadows of a large box drawn from a small picture of them cut in nine: the corners as they
// are, the edges stretched from one column or row (along a straight edge the shadows do not
// change), the middle left out (it lies under the box, where the shadows are clipped away). The
// picture holds the same stack of outlines that paintShadowOutlines() draws, around a box just
// large enough for both corners of a side, at the real box's scale and sub-pixel phase, so the
// result matches drawing the outlines straight onto the destination but for rounding (the
// outlines are composed onto a clear picture first). A large box then costs its picture and
// eight copies instead of its whole area for every outline. The pictures of the last few shadow
// sets are kept; painting happens on the UI thread only.
struct ShadowPicture {
    QImage image;
    // The one column and the one row that the edges are stretched from.
    int cutX = 0;
    int cutY = 0;
};

// The most pixels a picture of a box's whole shadows may hold (one of 256 by 256).
constexpr qint64 kLargestUncutPicture = 256 * 256;

// How far the shadows can reach beyond the box or change an edge near a corner: growth, spread
// and offset, in logical pixels.
double shadowReach(const QList<BoxShadow>& shadows)
{
    double reach = 0;
    for (const BoxShadow& s : shadows) {
        const double offset = std::max(std::abs(s.offset.x()), std::abs(s.offset.y()));
        reach = std::max(reach, s.blur / 2.0 + std::abs(s.spread) + offset);
    }
    return reach;
}

QByteArray shadowPictureKey(const QList<BoxShadow>& shadows, const CornerRadii& radius,
                            double scale, const QPointF& phase, const QSizeF& box)
{
    QByteArray key;
    const auto add = [&key](auto value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    for (const BoxShadow& s : shadows) {
        add(s.color.rgba64());
        add(s.offset.x());
        add(s.offset.y());
        add(s.blur);
        add(s.spread);
    }
    add(radius.topLeft);
    add(radius.topRight);
    add(radius.bottomRight);
    add(radius.bottomLeft);
    add(scale);
    add(phase.x());
    add(phase.y());
    add(box.width());
    add(box.height());
    return key;
}

// True when the painter lays a picture copied onto it on the pixels that painting there would
// cover, but for a uniform scale: it neither rotates nor shears, is opaque and in the normal mode.
bool copiesLikePainting(const QPainter& painter, const QTransform& toDevice)
{
    return toDevice.type() <= QTransform::TxScale && painter.opacity() >= 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// The most device pixels a kept picture of a box's fill and border may hold (a card of a page
// holds some 40,000); a larger box is painted straight onto the destination.
constexpr qint64 kLargestKeptBox = 480 * 480;

bool isWholePixel(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

// The device rows of a band of a box's fill or border: an antialiased edge or corner crosses more
// device pixels of a row the more there are to a point, so the bands are shorter.
int fillBandRows(qreal ratio)
{
    return std::max(2, int(RowBands::kRows / std::max<qreal>(1, ratio)));
}

// Runs `draw`, a drawing into a picture of its own, on a thread of the pool the raster engine
// hands large fills to, and waits for it. The engine hands over nothing drawn on such a thread: a
// stack of outlines as tall as the picture is then one hand-over instead of a few for every
// outline, and drawn in bands of rows on this thread it would cost several times as much. When no
// thread of that pool is free, or this thread is one of them, it is drawn here.
void drawAwayFromTheEngine(const std::function<void()>& draw)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        draw();
        return;
    }
    QSemaphore done;
    if (!pool->tryStart([&draw, &done] {
            draw();
            done.release();
        })) {
        draw();
        return;
    }
    done.acquire();
}

// True when bands of device rows line up with what the painter paints: it moves by whole device
// pixels and scales by the device's pixel ratio `ratio` only.
bool bandsLineUp(const QPainter& painter, qreal ratio)
{
    const QTransform toDevice = painter.deviceTransform();
    return toDevice.type() <= QTransform::TxScale && std::abs(toDevice.m11() - ratio) < 1e-9 &&
           std::abs(toDevice.m22() - ratio) < 1e-9 && isWholePixel(toDevice.dx()) &&
           isWholePixel(toDevice.dy());
}

// The box in whole logical pixels when a picture of it copied unscaled lands on the pixels that
// painting it there would cover, else nothing.
std::optional<QRect> keptBoxTarget(const QPainter& painter, const QRectF& rect)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform toDevice = painter.deviceTransform();
    if (!copiesLikePainting(painter, toDevice) || std::abs(toDevice.m11() - ratio) > 1e-9 ||
        std::abs(toDevice.m22() - ratio) > 1e-9) {
        return std::nullopt;
    }
    const QRectF box = toDevice.mapRect(rect);
    if (!isWholePixel(box.left()) || !isWholePixel(box.top()) || !isWholePixel(box.width()) ||
        !isWholePixel(box.height()) || !isWholePixel(rect.left()) || !isWholePixel(rect.top()) ||
        !isWholePixel(rect.width()) || !isWholePixel(rect.height()) || box.isEmpty() ||
        qint64(std::round(box.width())) * qint64(std::round(box.height())) > kLargestKeptBox) {
        return std::nullopt;
    }
    return rect.toRect();
}

QString keptBoxKey(const BoxDecoration& box)
{
    using CachedPaint::keyOf;
    return QStringLiteral("box-decoration|") + QString::number(box.fill.rgba64(), 16) + u'|' +
           QString::number(box.borderColor.rgba64(), 16) + u'|' + keyOf(box.borderWidth) + u'|' +
           keyOf(box.radius.topLeft) + u'|' + keyOf(box.radius.topRight) + u'|' +
           keyOf(box.radius.bottomRight) + u'|' + keyOf(box.radius.bottomLeft);
}

// The raster engine hands a copy of more than about a hundred spans (rows, for a copy clipped to
// rectangles) to a pool of threads and waits for them. A shadow's long edge is a few pixels wide
// and hundreds of rows long: handing it over costs more than the copy itself, and on a busy
// machine the painting thread waits for a free core. Long copies go in bands short enough to stay
// on the painting thread, even with two spans to a row, and only over the rows that can be
// painted (a card as long as a whole list is painted a window at a time). Along the edge the
// picture is copied one row to one, or stretched from a single row, so each band lays the same
// pixels as the whole copy. The painter draws in device pixels here.
constexpr int kBandRows = 32;
// A paint region of several rectangles side by side cuts each row into one span per rectangle:
// bands are then made shorter, to keep as few spans as two to a row give.
constexpr int kBandSpans = 2 * kBandRows;

QRect paintableRows(const QPainter& painter)
{
    QRect rows(QPoint(-(1 << 29), -(1 << 29)), QPoint(1 << 29, 1 << 29));
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine) {
        return rows;
    }
    // The engine's own device, not the painter's: a widget rendered into a picture paints
    // through a redirection, in the picture's pixels.
    if (const QPaintDevice* device = engine->paintDevice();
        device && device->devType() == QInternal::Image) {
        rows &= static_cast<const QImage*>(device)->rect();
    }
    if (!engine->systemClip().isEmpty()) {
        rows &= engine->systemClip().boundingRect();
    }
    if (painter.hasClipping()) {
        rows &= painter.clipBoundingRect().toAlignedRect();
    }
    return rows;
}

void drawInBands(QPainter& painter, const QRect& target, const QImage& image, const QRect& source)
{
    const bool oneToOne = source.height() == target.height();
    if (target.height() <= kBandRows || (!oneToOne && source.height() != 1)) {
        painter.drawImage(target, image, source);
        return;
    }
    const QRect rows = paintableRows(painter);
    const int first = std::max(target.top(), rows.top());
    const int end = std::min(target.bottom(), rows.bottom()) + 1;
    const int bandRows =
        std::clamp(kBandSpans / std::max(2, RowBands::piecesPerRow(painter, target)), 1, kBandRows);
    for (int top = first; top < end; top += bandRows) {
        const int height = std::min(bandRows, end - top);
        const QRect band(target.left(), top, target.width(), height);
        painter.drawImage(band, image,
                          oneToOne ? QRect(source.left(), source.top() + (top - target.top()),
                                           source.width(), height)
                                   : source);
    }
}

// What one box's shadow picture is and where it lands, worked out from the box in device pixels.
struct ShadowPlan {
    QByteArray key;
    double scale = 1;
    // The box's top-left corner floored to whole device pixels, and the fraction left over.
    QPointF whole;
    QPointF phase;
    // The box's device size, rounded where it is whole.
    double width = 0;
    double height = 0;
    // The box inside the picture, in device pixels.
    double pictureWidth = 0;
    double pictureHeight = 0;
    int margin = 0;
    int corner = 0;
    int side = 0;
    int extentX = 0;
    int extentY = 0;
    bool cutX = false;
    bool cutY = false;
};

// The picture of `shadows` around `rect` under a painter whose device transform is `toDevice`;
// nothing when a box not cut in both directions would need a large picture of its own, or the
// painter draws in a way the picture cannot copy (rotated, sheared or unevenly scaled). The
// caller then draws the outlines itself. `shadows` is not empty.
std::optional<ShadowPlan> planShadowPicture(const QTransform& toDevice, const QRectF& rect,
                                            const CornerRadii& radius,
                                            const QList<BoxShadow>& shadows)
{
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() ||
        toDevice.m11() <= 0) {
        return std::nullopt;
    }
    ShadowPlan plan;
    plan.scale = toDevice.m11();
    const QRectF box = toDevice.mapRect(rect);
    // A direction is cut only where the box is a whole number of device pixels long: the far
    // side's columns or rows then land on whole pixels. A length with a fraction (a control of
    // 32.8 pixels) stays whole in the picture, drawn at its fraction.
    const bool wholeWidth = isWholePixel(box.width());
    const bool wholeHeight = isWholePixel(box.height());
    plan.width = wholeWidth ? std::round(box.width()) : box.width();
    plan.height = wholeHeight ? std::round(box.height()) : box.height();
    const double largestRadius =
        std::max({radius.topLeft, radius.topRight, radius.bottomRight, radius.bottomLeft, 0.0});
    const double reach = shadowReach(shadows);
    // In device pixels: how far in from a corner an edge can still change, and how far out the
    // shadows go.
    plan.corner = int(std::ceil((largestRadius + reach) * plan.scale)) + 2;
    plan.margin = int(std::ceil(reach * plan.scale)) + 2;
    plan.side = 2 * plan.corner + 1;
    // Each direction is cut on its own: one too short to be cut (the picture would be nearly as
    // long as the box) keeps its whole length, while the picture stays small. Boxes of one size
    // and look (the tiles of a row, the chips of a list) then share a picture, and a wide, short
    // card is cut along its width only.
    plan.cutX = wholeWidth && plan.width >= 2 * plan.side;
    plan.cutY = wholeHeight && plan.height >= 2 * plan.side;
    plan.pictureWidth = plan.cutX ? plan.side : plan.width;
    plan.pictureHeight = plan.cutY ? plan.side : plan.height;
    // The spare pixel takes the sub-pixel phase.
    plan.extentX = 2 * plan.margin + int(std::ceil(plan.pictureWidth)) + 1;
    plan.extentY = 2 * plan.margin + int(std::ceil(plan.pictureHeight)) + 1;
    if ((!plan.cutX || !plan.cutY) && qint64(plan.extentX) * plan.extentY > kLargestUncutPicture) {
        return std::nullopt;
    }
    plan.whole = QPointF(std::floor(box.left()), std::floor(box.top()));
    plan.phase = box.topLeft() - plan.whole;
    plan.key = shadowPictureKey(shadows, radius, plan.scale, plan.phase,
                                QSizeF(plan.pictureWidth, plan.pictureHeight));
    return plan;
}

// Draws the picture that `plan` names. Touches nothing but its arguments, so any thread may run
// it.
void drawShadowPicture(ShadowPicture& picture, const ShadowPlan& plan, const CornerRadii& radius,
                       const QList<BoxShadow>& shadows)
{
    picture.image = QImage(plan.extentX, plan.extentY, QImage::Format_ARGB32_Premultiplied);
    picture.image.fill(Qt::transparent);
    {
        QPainter inner(&picture.image);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.scale(plan.scale, plan.scale);
        const QRectF pictureBox(
            QPointF(plan.margin + plan.phase.x(), plan.margin + plan.phase.y()) / plan.scale,
            QSizeF(plan.pictureWidth, plan.pictureHeight) / plan.scale);
        for (const BoxShadow& s : shadows) {
            BoxDecoration::paintShadowOutlines(inner, pictureBox, radius, s);
        }
    }
    picture.cutX = plan.margin + plan.corner;
    picture.cutY = plan.margin + plan.corner;
}

// The pictures painted from, by their keys. UI thread only.
QCache<QByteArray, ShadowPicture>& shadowPictures()
{
    static QCache<QByteArray, ShadowPicture> pictures(8 << 20);
    return pictures;
}

// Keeps `picture` as the picture of `key`: the kept picture, or null when it is too large to keep.
ShadowPicture* keepShadowPicture(const QByteArray& key, std::unique_ptr<ShadowPicture> picture)
{
    ShadowPicture* kept = picture.get();
    const qsizetype cost = picture->image.sizeInBytes();
    return shadowPictures().insert(key, picture.release(), cost) ? kept : nullptr;
}

// A picture being drawn ahead of its paint on a thread of the pool: the thread writes `picture`
// and then releases `drawn`; the UI thread reads it only after acquiring `drawn`.
struct PreparedPicture {
    ShadowPicture picture;
    QSemaphore drawn;
};

// The pictures being drawn ahead, by their keys. UI thread only; each drawing thread holds its
// own reference, so one still running when the program ends has its picture to the last.
QHash<QByteArray, std::shared_ptr<PreparedPicture>>& preparedPictures()
{
    static QHash<QByteArray, std::shared_ptr<PreparedPicture>> prepared;
    return prepared;
}

// The most pictures drawn ahead at once: a window's first frame has a few boxes of a look.
constexpr qsizetype kMostPrepared = 4;

// Keeps the pictures drawn ahead that are finished, as if they had been painted: a picture
// prepared for a box that changed before its paint leaves the list this way.
void keepFinishedPictures()
{
    auto& prepared = preparedPictures();
    for (auto it = prepared.begin(); it != prepared.end();) {
        if (!it.value()->drawn.tryAcquire()) {
            ++it;
            continue;
        }
        keepShadowPicture(it.key(),
                          std::make_unique<ShadowPicture>(std::move(it.value()->picture)));
        it = prepared.erase(it);
    }
}

// The picture of `key` being drawn ahead, once it is drawn (waiting for the rest of it), or
// nothing when none is.
std::unique_ptr<ShadowPicture> takePreparedPicture(const QByteArray& key)
{
    auto& prepared = preparedPictures();
    const auto found = prepared.constFind(key);
    if (found == prepared.constEnd()) {
        return nullptr;
    }
    const std::shared_ptr<PreparedPicture> state = found.value();
    prepared.erase(found);
    state->drawn.acquire();
    return std::make_unique<ShadowPicture>(std::move(state->picture));
}

// False when the shadows cannot come from a picture (planShadowPicture()) or the painter is
// translucent or in another composition mode; the caller then draws the outlines itself.
bool paintShadowsFromPicture(QPainter& painter, const QRectF& rect, const CornerRadii& radius,
                             const QList<BoxShadow>& shadows)
{
    if (shadows.isEmpty()) {
        return true;
    }
    const QTransform toDevice = painter.deviceTransform();
    if (!copiesLikePainting(painter, toDevice)) {
        return false;
    }
    const std::optional<ShadowPlan> plan = planShadowPicture(toDevice, rect, radius, shadows);
    if (!plan) {
        return false;
    }
    const int margin = plan->margin;
    const int side = plan->side;
    const bool cutX = plan->cutX;
    const bool cutY = plan->cutY;
    const bool uncut = !cutX && !cutY;
    const double width = plan->width;
    const double height = plan->height;
    const QPointF whole = plan->whole;

    ShadowPicture* picture = shadowPictures().object(plan->key);
    if (!picture) {
        std::unique_ptr<ShadowPicture> made = takePreparedPicture(plan->key);
        if (!made) {
            made = std::make_unique<ShadowPicture>();
            drawAwayFromTheEngine([&] { drawShadowPicture(*made, *plan, radius, shadows); });
        }
        picture = keepShadowPicture(plan->key, std::move(made));
        if (!picture) {
            return false;
        }
    }
    const QImage& image = picture->image;
    // Where the picture's columns and rows land. Along a cut direction those before the cut keep
    // the box's near side, those after it follow the far side, and the cut itself fills what lies
    // between. Along a whole direction the picture is as long as the box and lands as it is, in
    // three parts so the middle of the box (under it, no shadow) is skipped.
    const auto segments = [&](bool cut, int cutAt, int length, int shift, int boxLength,
                              int(&sources)[4], int(&targets)[4]) {
        if (cut) {
            const int farShift = shift + boxLength - side;
            const int s[4] = {0, cutAt, cutAt + 1, length};
            const int t[4] = {shift, cutAt + shift, cutAt + 1 + farShift, length + farShift};
            std::copy(std::begin(s), std::end(s), sources);
            std::copy(std::begin(t), std::end(t), targets);
            return;
        }
        const int near = std::min(cutAt, length / 2);
        const int s[4] = {0, near, length - near, length};
        for (int i = 0; i < 4; ++i) {
            sources[i] = s[i];
            targets[i] = s[i] + shift;
        }
    };
    int columns[4];
    int columnTargets[4];
    int rows[4];
    int rowTargets[4];
    segments(cutX, picture->cutX, image.width(), int(whole.x()) - margin, int(std::round(width)),
             columns, columnTargets);
    segments(cutY, picture->cutY, image.height(), int(whole.y()) - margin, int(std::round(height)),
             rows, rowTargets);
    const int shiftX = int(whole.x()) - margin;
    const int shiftY = int(whole.y()) - margin;

    painter.save();
    // Draw in device pixels: undo the scale and translation under the painter's own transform.
    const QTransform underWorld = painter.worldTransform().inverted() * toDevice;
    painter.setWorldTransform(underWorld.inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (uncut) {
        drawInBands(painter, QRect(QPoint(shiftX, shiftY), image.size()), image, image.rect());
        painter.restore();
        return true;
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (r == 1 && c == 1) {
                continue;
            }
            const QRect source(QPoint(columns[c], rows[r]),
                               QPoint(columns[c + 1] - 1, rows[r + 1] - 1));
            const QRect target(QPoint(columnTargets[c], rowTargets[r]),
                               QPoint(columnTargets[c + 1] - 1, rowTargets[r + 1] - 1));
            if (source.isEmpty() || target.isEmpty()) {
                continue;
            }
            drawInBands(painter, target, image, source);
        }
    }
    painter.restore();
    return true;
}
} // namespace

QPainterPath roundedRectPath(const QRectF& r, const CornerRadii& c)
{
    const double limit = std::max(0.0, std::min(r.width(), r.height()) / 2.0);
    const double tl = std::clamp(c.topLeft, 0.0, limit), tr = std::clamp(c.topRight, 0.0, limit);
    const double br = std::clamp(c.bottomRight, 0.0, limit);
    const double bl = std::clamp(c.bottomLeft, 0.0, limit);
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

void BoxDecoration::paint(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!paintShadowsFromPicture(painter, rect, radius, shadows)) {
        for (const BoxShadow& s : shadows) {
            paintShadowOutlines(painter, rect, radius, s);
        }
    }
    // A tall box's fill and border go in bands of rows, each under a hundred spans, where the
    // bands line up with the device's rows; elsewhere they are painted whole. A box no taller
    // than a band (a list's row, a chip) is painted whole without looking at the transform or
    // the clip: most boxes are of that size, and are painted at every frame of a scroll.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const bool banded = rect.height() * std::max<qreal>(1, ratio) > fillBandRows(ratio) &&
                        bandsLineUp(painter, ratio);
    const auto paintRows = [&](const std::function<void()>& draw) {
        if (banded) {
            RowBands::paint(painter, rect, ratio, draw, fillBandRows(ratio));
        } else {
            draw();
        }
    };
    // A clear fill changes nothing over the destination; rasterising it would cost as much as
    // an opaque one.
    if (fill.alpha() > 0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        const QPainterPath outline = roundedRectPath(rect, radius);
        paintRows([&] { painter.drawPath(outline); });
    }
    if (borderWidth > 0 && borderColor.alpha() > 0) {
        const double half = borderWidth / 2.0;
        CornerRadii inner = radius;
        inner.topLeft = std::max(0.0, inner.topLeft - half);
        inner.topRight = std::max(0.0, inner.topRight - half);
        inner.bottomRight = std::max(0.0, inner.bottomRight - half);
        inner.bottomLeft = std::max(0.0, inner.bottomLeft - half);
        QPen pen(borderColor, borderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPainterPath stroke = roundedRectPath(rect.adjusted(half, half, -half, -half), inner);
        paintRows([&] { painter.drawPath(stroke); });
    }
    painter.restore();
}

void BoxDecoration::paintKept(QPainter& painter, const QRectF& rect) const
{
    const bool hasFill = fill.alpha() > 0;
    const bool hasBorder = borderWidth > 0 && borderColor.alpha() > 0;
    const std::optional<QRect> target =
        hasFill || hasBorder ? keptBoxTarget(painter, rect) : std::nullopt;
    if (!target) {
        paint(painter, rect);
        return;
    }
    if (!shadows.isEmpty()) {
        BoxDecoration shadowsOnly = *this;
        shadowsOnly.fill = Qt::transparent;
        shadowsOnly.borderWidth = 0;
        shadowsOnly.paint(painter, rect);
    }
    BoxDecoration plain = *this;
    plain.shadows.clear();
    CachedPaint::paint(painter, *target, keptBoxKey(plain),
                       [&plain](QPainter& into, const QSize& size) {
                           plain.paint(into, QRectF(QPointF(0, 0), QSizeF(size)));
                       });
}

void BoxDecoration::prepareShadows(const QRectF& rect, const QTransform& toDevice) const
{
    if (shadows.isEmpty()) {
        return;
    }
    keepFinishedPictures();
    std::optional<ShadowPlan> plan = planShadowPicture(toDevice, rect, radius, shadows);
    auto& prepared = preparedPictures();
    if (!plan || shadowPictures().contains(plan->key) || prepared.contains(plan->key) ||
        prepared.size() >= kMostPrepared) {
        return;
    }
    auto state = std::make_shared<PreparedPicture>();
    const QByteArray key = plan->key;
    // The drawing thread gets copies of everything it reads.
    if (QThreadPool::globalInstance()->tryStart(
            [state, plan = std::move(*plan), radius = radius, shadows = shadows] {
                drawShadowPicture(state->picture, plan, radius, shadows);
                state->drawn.release();
            })) {
        prepared.insert(key, std::move(state));
    }
}

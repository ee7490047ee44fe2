#include "widgets/tasks/task_card_surface.h"

#include "theme/app_theme.h"
#include "theme/ui/cached_paint.h"
#include "theme/zoom_scope.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kTaskSurfaceRingWidth = 2;
constexpr double kTaskSurfaceHairline = 0.75;

} // namespace

QColor taskPriorityTone(const QString& priority, const QWidget* context)
{
    const QString upper = priority.toUpper();
    if (upper == "HIGH"_L1 || upper == "URGENT"_L1) {
        return AppTheme::tokens(context).statusDanger;
    }
    if (upper == "MEDIUM"_L1 || upper == "NORMAL"_L1) {
        return AppTheme::tokens(context).toneWarning;
    }
    if (upper == "LOW"_L1) {
        return AppTheme::tokens(context).toneSuccessStrong;
    }
    return AppTheme::txtSecondary(context);
}

TaskCardSurface::TaskCardSurface(QWidget* parent)
    : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TaskCardSurface::setOverdue(bool overdue)
{
    m_overdue = overdue;
    update();
}

void TaskCardSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && contentsRect().contains(event->position().toPoint()) &&
        m_open) {
        // Copied first: opening may rebuild the list and delete this card.
        const auto open = m_open;
        open();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void TaskCardSurface::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_open &&
        event->modifiers() == Qt::NoModifier) {
        const auto open = m_open;
        open();
        return;
    }
    QFrame::keyPressEvent(event);
}

void TaskCardSurface::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                      reason == Qt::ShortcutFocusReason;
    update();
    QFrame::focusInEvent(event);
}

void TaskCardSurface::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QFrame::focusOutEvent(event);
}

void TaskCardSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = contentsRect();
    QColor border = AppTheme::txtTertiary(this);
    border.setAlphaF(0.3);
    if (m_overdue) {
        border = AppTheme::tokens(this).statusDanger;
        border.setAlphaF(0.3);
    }
    QColor fill = AppTheme::bgCard(this);
    if (m_overdue) {
        QColor wash = AppTheme::tokens(this).statusDanger;
        wash.setAlphaF(0.03);
        const double a = wash.alphaF();
        fill = QColor::fromRgbF(fill.redF() * (1 - a) + wash.redF() * a,
                                fill.greenF() * (1 - a) + wash.greenF() * a,
                                fill.blueF() * (1 - a) + wash.blueF() * a);
    }
    const double hairline = ZoomScope::px(this, kTaskSurfaceHairline);
    const double ratio = devicePixelRatioF();
    // The box is drawn once per look as a small picture of its corners and edges, then stretched
    // to the card's size with the inside filled plainly: a list paints many cards a frame, and
    // filling rounded shapes or blending a whole card's picture costs far more.
    const int corner = int(std::ceil(kRadius)) + 1;
    const int side = 2 * corner + 1;
    const QString key = u"task-card:"_s + QString::number(side) + u'@' + CachedPaint::keyOf(ratio) +
                        u':' + QString::number(border.rgba()) + u':' +
                        QString::number(fill.rgba()) + u':' + CachedPaint::keyOf(hairline);
    QPixmap box;
    if (!QPixmapCache::find(key, &box)) {
        box = QPixmap(QSize(int(std::ceil(side * ratio)), int(std::ceil(side * ratio))));
        box.setDevicePixelRatio(ratio);
        box.fill(Qt::transparent);
        QPainter art(&box);
        art.setRenderHint(QPainter::Antialiasing);
        const QRectF whole(0, 0, side, side);
        const QRectF inner = whole.adjusted(hairline, hairline, -hairline, -hairline);
        QPainterPath inside;
        inside.addRoundedRect(inner, kRadius - hairline, kRadius - hairline);
        QPainterPath ring;
        ring.addRoundedRect(whole, kRadius, kRadius);
        ring.addPath(inside);
        ring.setFillRule(Qt::OddEvenFill);
        art.fillPath(ring, border);
        art.fillPath(inside, fill);
        art.end();
        QPixmapCache::insert(key, box);
    }
    if (outer.width() >= 2 * corner && outer.height() >= 2 * corner) {
        const int x0 = outer.left();
        const int y0 = outer.top();
        const int w = outer.width();
        const int h = outer.height();
        const int midW = w - 2 * corner;
        const int midH = h - 2 * corner;
        // Source rectangles in the picture's own (device) pixels.
        const auto src = [ratio](double x, double y, double sw, double sh) {
            return QRectF(x * ratio, y * ratio, sw * ratio, sh * ratio);
        };
        const int far = corner + 1;
        painter.drawPixmap(QRectF(x0, y0, corner, corner), box, src(0, 0, corner, corner));
        painter.drawPixmap(QRectF(x0 + w - corner, y0, corner, corner), box,
                           src(far, 0, corner, corner));
        painter.drawPixmap(QRectF(x0, y0 + h - corner, corner, corner), box,
                           src(0, far, corner, corner));
        painter.drawPixmap(QRectF(x0 + w - corner, y0 + h - corner, corner, corner), box,
                           src(far, far, corner, corner));
        painter.drawPixmap(QRectF(x0 + corner, y0, midW, corner), box, src(corner, 0, 1, corner));
        painter.drawPixmap(QRectF(x0 + corner, y0 + h - corner, midW, corner), box,
                           src(corner, far, 1, corner));
        painter.drawPixmap(QRectF(x0, y0 + corner, corner, midH), box, src(0, corner, corner, 1));
        painter.drawPixmap(QRectF(x0 + w - corner, y0 + corner, corner, midH), box,
                           src(far, corner, corner, 1));
        painter.fillRect(QRect(x0 + corner, y0 + corner, midW, midH), fill);
    }
    if (m_keyboardFocus && hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        const double w = ZoomScope::px(this, kTaskSurfaceRingWidth);
        painter.setPen(QPen(AppTheme::tokens(this).focusRing, w));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = QRectF(outer).adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter.drawRoundedRect(ring, kRadius - w / 2, kRadius - w / 2);
    }
}

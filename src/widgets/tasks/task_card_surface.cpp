#include "widgets/tasks/task_card_surface.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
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

const QColor kTaskSurfaceRed(0xE5, 0x3E, 0x3E);
constexpr double kTaskSurfaceRingWidth = 2;
constexpr double kTaskSurfaceHairline = 0.75;

} // namespace

QColor taskPriorityTone(const QString& priority, const QWidget* context)
{
    const QString upper = priority.toUpper();
    if (upper == "HIGH"_L1 || upper == "URGENT"_L1) {
        return QColor(KeldPalette::red500);
    }
    if (upper == "MEDIUM"_L1 || upper == "NORMAL"_L1) {
        return QColor(KeldPalette::amber600);
    }
    if (upper == "LOW"_L1) {
        return QColor(KeldPalette::green700);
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
        border = kTaskSurfaceRed;
        border.setAlphaF(0.3);
    }
    const QColor fill = AppTheme::bgCard(this);
    const double hairline = ZoomScope::px(this, kTaskSurfaceHairline);
    const double ratio = devicePixelRatioF();
    // The box is drawn once per size and look and then copied: a list paints many cards a frame,
    // and copying a picture costs far less than filling rounded shapes.
    const QString key = u"task-card:%1x%2@%3:%4:%5:%6:%7"_s.arg(outer.width())
                            .arg(outer.height())
                            .arg(ratio)
                            .arg(border.rgba())
                            .arg(fill.rgba())
                            .arg(hairline)
                            .arg(m_overdue ? 1 : 0);
    QPixmap box;
    if (!QPixmapCache::find(key, &box)) {
        box = QPixmap(QSize(std::max(1, int(std::ceil(outer.width() * ratio))),
                            std::max(1, int(std::ceil(outer.height() * ratio)))));
        box.setDevicePixelRatio(ratio);
        box.fill(Qt::transparent);
        QPainter art(&box);
        art.setRenderHint(QPainter::Antialiasing);
        const QRectF whole(QPointF(0, 0), QSizeF(outer.size()));
        const QRectF inner = whole.adjusted(hairline, hairline, -hairline, -hairline);
        QPainterPath inside;
        inside.addRoundedRect(inner, kRadius - hairline, kRadius - hairline);
        QPainterPath ring;
        ring.addRoundedRect(whole, kRadius, kRadius);
        ring.addPath(inside);
        ring.setFillRule(Qt::OddEvenFill);
        art.fillPath(ring, border);
        art.fillPath(inside, fill);
        if (m_overdue) {
            QColor wash = kTaskSurfaceRed;
            wash.setAlphaF(0.03);
            art.fillPath(inside, wash);
        }
        art.end();
        QPixmapCache::insert(key, box);
    }
    painter.drawPixmap(outer.topLeft(), box);
    if (m_keyboardFocus && hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        const double w = ZoomScope::px(this, kTaskSurfaceRingWidth);
        painter.setPen(QPen(AppTheme::color(AppTheme::accent), w));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = QRectF(outer).adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter.drawRoundedRect(ring, kRadius - w / 2, kRadius - w / 2);
    }
}

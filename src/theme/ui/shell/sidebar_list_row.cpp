#include "theme/ui/shell/sidebar_list_row.h"

#include "theme/app_theme.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

SidebarListRow::SidebarListRow(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarListRow::hoverChanged(bool)
{
    update();
}

void SidebarListRow::paintFocusRing(QPainter& painter, const QRectF& box, double radius) const
{
    const double width = ZoomScope::px(this, 2);
    painter.save();
    painter.setPen(QPen(AppTheme::color(AppTheme::accent), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRectPath(box.adjusted(width / 2, width / 2, -width / 2, -width / 2),
                                     CornerRadii::all(std::max(0.0, radius - width / 2))));
    painter.restore();
}

void SidebarListRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    hoverChanged(true);
    QWidget::enterEvent(event);
}

void SidebarListRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    hoverChanged(false);
    QWidget::leaveEvent(event);
}

void SidebarListRow::mousePressEvent(QMouseEvent* event)
{
    // Taken here: a press passed on to a popup's overlay entry would count as outside it.
    event->accept();
}

void SidebarListRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT activated();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SidebarListRow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT activated();
        return;
    case Qt::Key_Up:
        Q_EMIT stepRequested(-1);
        return;
    case Qt::Key_Down:
        Q_EMIT stepRequested(1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SidebarListRow::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                      reason == Qt::ShortcutFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void SidebarListRow::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

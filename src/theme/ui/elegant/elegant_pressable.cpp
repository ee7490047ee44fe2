#include "theme/ui/elegant/elegant_pressable.h"

#include "theme/ui/accessible_role.h"
#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

ElegantPressable::ElegantPressable(QWidget* parent)
    : QWidget(parent)
{
    AccessibleRole::install();
    setAttribute(Qt::WA_Hover);
    updatePolicy();
}

void ElegantPressable::setTappable(bool tappable)
{
    if (m_tappable == tappable) {
        return;
    }
    m_tappable = tappable;
    AccessibleRole::setInert(this, !tappable);
    m_pressed = false;
    updatePolicy();
    update();
}

void ElegantPressable::updatePolicy()
{
    setFocusPolicy(reacts() ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(reacts() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!reacts() && hasFocus()) {
        clearFocus();
    }
}

void ElegantPressable::paintPressable(QPainter& painter, const QRectF& rect, double radius) const
{
    if (!reacts()) {
        return;
    }
    const double r = ZoomScope::px(this, radius);
    if (isPressed() || isHovered()) {
        QPainterPath path;
        path.addRoundedRect(rect, r, r);
        painter.fillPath(path, AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.04));
    }
    if (showsFocusRing()) {
        const double w = ZoomScope::px(this, 2);
        painter.save();
        painter.setPen(QPen(AppTheme::withOpacity(AppTheme::accent, 0.7), w));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
        painter.restore();
    }
}

void ElegantPressable::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void ElegantPressable::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}

void ElegantPressable::mousePressEvent(QMouseEvent* event)
{
    if (!reacts() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_pressed = true;
    m_focusVisible = false;
    update();
}

void ElegantPressable::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_pressed = false;
    update();
    if (reacts() && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
    }
}

void ElegantPressable::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (reacts() && !event->isAutoRepeat() &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        m_focusVisible = true;
        Q_EMIT tapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ElegantPressable::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    m_focusVisible = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                     reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
    update();
}

void ElegantPressable::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_focusVisible = false;
    update();
}

void ElegantPressable::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        m_pressed = false;
        updatePolicy();
        update();
    }
}

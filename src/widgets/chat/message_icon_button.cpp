#include "widgets/chat/message_icon_button.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

MessageIconButton::MessageIconButton(const AppIcon& icon, const QString& tooltip,
                                     std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_tooltip(tooltip)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tooltip);
    setToolTip(tooltip);
    setToolTipDuration(-1);
}

void MessageIconButton::setIcon(const AppIcon& icon)
{
    m_icon = icon;
    update();
}

void MessageIconButton::setTooltipText(const QString& text)
{
    m_tooltip = text;
    setToolTip(text);
    setAccessibleName(text);
    if (QToolTip::isVisible() && underMouse()) {
        QToolTip::showText(QCursor::pos(), text, this);
    }
}

QSize MessageIconButton::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kIcon + 2 * kPadding);
    return {side, side};
}

bool MessageIconButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The tooltip waits 400 ms from the hover, not the platform's default.
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint at = help->globalPos();
        QTimer::singleShot(kTooltipDelayMs, this, [this, at] {
            if (underMouse()) {
                QToolTip::showText(at, m_tooltip, this);
            }
        });
        return true;
    }
    return QWidget::event(event);
}

void MessageIconButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void MessageIconButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    m_pressed = false;
    update();
}

void MessageIconButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    update();
}

void MessageIconButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (wasPressed && rect().contains(event->position().toPoint())) {
        activate();
    }
}

void MessageIconButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MessageIconButton::activate()
{
    if (m_onTap) {
        // Copy first: the callback may replace or delete this button.
        const auto onTap = m_onTap;
        onTap();
    }
}

void MessageIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_pressed || m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, m_pressed ? 0.10 : 0.05));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::tokens(this).focusRing, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    const double pad = ZoomScope::px(this, kPadding);
    AppIcons::paint(painter, QRectF(rect()).adjusted(pad, pad, -pad, -pad), m_icon,
                    AppTheme::txtSecondary(this));
}

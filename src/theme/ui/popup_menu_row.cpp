#include "theme/ui/popup_menu_row.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

PopupMenuRow::PopupMenuRow(bool enabled, QWidget* parent)
    : QWidget(parent)
    , m_enabled(enabled)
{
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_hover.setDuration(kHoverMs);
    m_hover.setStartValue(0.0);
    m_hover.setEndValue(1.0);
    QObject::connect(&m_hover, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void PopupMenuRow::setHighlighted(bool on)
{
    if (m_highlighted == on || (on && !m_enabled)) {
        return;
    }
    m_highlighted = on;
    // A reversal starts from where the running fade is, so it never jumps.
    const double from = m_hover.state() == QAbstractAnimation::Running
                            ? m_hover.currentValue().toDouble()
                            : (on ? 0.0 : 1.0);
    m_hover.stop();
    m_hover.setStartValue(from);
    m_hover.setEndValue(on ? 1.0 : 0.0);
    m_hover.start();
}

double PopupMenuRow::highlightAmount() const
{
    return m_hover.state() == QAbstractAnimation::Running ? m_hover.currentValue().toDouble()
                                                          : (m_highlighted ? 1.0 : 0.0);
}

void PopupMenuRow::paintHighlight(QPainter& painter) const
{
    const double amount = highlightAmount();
    if (amount <= 0) {
        return;
    }
    QColor wash = AppTheme::subtleOverlay(this, 0.06);
    wash.setAlphaF(wash.alphaF() * amount);
    const double inset = ZoomScope::px(this, kWashInset);
    const double radius = ZoomScope::px(this, kWashRadius);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(inset, 0, -inset, 0), radius, radius);
    painter.fillPath(path, wash);
}

void PopupMenuRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (m_enabled && onHover) {
        onHover(true);
    }
}

void PopupMenuRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (onHover) {
        onHover(false);
    }
}

void PopupMenuRow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_pressed = event->button() == Qt::LeftButton && m_enabled;
}

void PopupMenuRow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap && onTap) {
        // A copy: the tap may close the menu and delete this row.
        const auto callback = onTap;
        callback();
    }
}

std::optional<int> PopupMenuRow::moveTarget(int key, int current, int count,
                                            const std::function<bool(int)>& enabled)
{
    int start = current;
    int step = 0;
    switch (key) {
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Home:
        start = -1;
        step = 1;
        break;
    case Qt::Key_End:
        start = -1;
        step = -1;
        break;
    default:
        return std::nullopt;
    }
    int index = start;
    for (int tried = 0; tried < count; ++tried) {
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (!enabled || enabled(index)) {
            return index;
        }
    }
    return current;
}

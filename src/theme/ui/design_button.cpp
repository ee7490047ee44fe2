#include "theme/ui/design_button.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kFocusRingWidth = 2;
} // namespace

DesignButton::DesignButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Copy first: the callback may delete the button.
        const auto callback = m_callback;
        if (callback && acceptsTap() && (!m_hasContext || m_context)) {
            callback();
        }
    });
    updateCursor();
}

void DesignButton::setPressedCallback(std::function<void()> callback)
{
    m_callback = std::move(callback);
    m_context = nullptr;
    m_hasContext = false;
}

void DesignButton::setPressedCallback(const QObject* context, std::function<void()> callback)
{
    m_callback = std::move(callback);
    m_context = context;
    m_hasContext = true;
}

void DesignButton::setDisabledCursor(Qt::CursorShape shape)
{
    m_disabledCursor = shape;
    updateCursor();
}

void DesignButton::updateCursor()
{
    setCursor(isEnabled() ? Qt::PointingHandCursor : m_disabledCursor);
}

void DesignButton::refreshLook()
{
    update();
}

void DesignButton::applyMetrics() {}

void DesignButton::paintFocusRing(QPainter& painter, const QRectF& box, const CornerRadii& radii,
                                  bool onFill) const
{
    const double w = ZoomScope::px(this, kFocusRingWidth);
    const double inset = onFill ? w * 1.5 : w / 2;
    painter.save();
    painter.setOpacity(1.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(onFill ? QColor::fromRgba(KeldPalette::alpha(KeldPalette::white, 230))
                               : AppTheme::color(AppTheme::accent),
                        w));
    painter.drawPath(
        roundedRectPath(box.adjusted(inset, inset, -inset, -inset), insetRadii(radii, inset)));
    painter.restore();
}

void DesignButton::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        // Hover stays noted until the pointer leaves; the looks ignore it while disabled.
        updateCursor();
        refreshLook();
        break;
    case QEvent::FontChange:
    case QEvent::ParentChange:
        applyMetrics();
        break;
    default:
        break;
    }
    QAbstractButton::changeEvent(event);
}

void DesignButton::enterEvent(QEnterEvent* event)
{
    m_hovered = isEnabled();
    refreshLook();
    QAbstractButton::enterEvent(event);
}

void DesignButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    refreshLook();
    QAbstractButton::leaveEvent(event);
}

void DesignButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    refreshLook();
}

void DesignButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    refreshLook();
}

void DesignButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The release clicks, and what the click does may delete this button (a page that rebuilds
    // itself at once); only a button still alive looks again.
    const QPointer<DesignButton> alive(this);
    QAbstractButton::mouseReleaseEvent(event);
    if (alive) {
        refreshLook();
    }
}

void DesignButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    const QPointer<DesignButton> alive(this);
    QAbstractButton::keyPressEvent(event);
    if (alive) {
        refreshLook();
    }
}

void DesignButton::keyReleaseEvent(QKeyEvent* event)
{
    // The space bar's release clicks, as the mouse's does.
    const QPointer<DesignButton> alive(this);
    QAbstractButton::keyReleaseEvent(event);
    if (alive) {
        refreshLook();
    }
}

void DesignButton::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() != Qt::MouseFocusReason;
    refreshLook();
    QAbstractButton::focusInEvent(event);
}

void DesignButton::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
    refreshLook();
}

void DesignButton::hideEvent(QHideEvent* event)
{
    m_hovered = false;
    QAbstractButton::hideEvent(event);
}

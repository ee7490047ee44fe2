#include "theme/ui/toast_action_button.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr double kActionPadX = 8;
constexpr double kActionPadY = 4;
constexpr double kInkRadius = 4;
} // namespace

ToastActionButton::ToastActionButton(const QString& label, ColorRole tone, QWidget* parent)
    : QAbstractButton(parent)
    , m_tone(tone)
{
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor ToastActionButton::toneColor() const
{
    return roleColor(AppTheme::tokens(this), m_tone);
}

QSize ToastActionButton::sizeHint() const
{
    const QFontMetricsF metrics(ZoomScope::font(this, TextStyles::labelSmallStrong));
    const double width = metrics.horizontalAdvance(text()) + 2 * ZoomScope::px(this, kActionPadX);
    const double height = TextStyles::labelSmallStrong.lineHeight(ZoomScope::of(this)) +
                          2 * ZoomScope::px(this, kActionPadY);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void ToastActionButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.38);
    }
    const QColor tone = toneColor();
    if (isEnabled() && (isDown() || underMouse())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::withOpacity(tone, isDown() ? 0.16 : 0.08));
        const double r = ZoomScope::px(this, kInkRadius);
        painter.drawRoundedRect(QRectF(rect()), r, r);
    }
    painter.setFont(ZoomScope::font(this, TextStyles::labelSmallStrong));
    painter.setPen(tone);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void ToastActionButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
}

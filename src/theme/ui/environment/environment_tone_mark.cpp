#include "theme/ui/environment/environment_tone_mark.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

EnvironmentToneMark::EnvironmentToneMark(ElegantTone tone, double width, double height,
                                         QWidget* parent)
    : QWidget(parent)
    , m_tone(tone)
    , m_width(width)
    , m_height(height)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void EnvironmentToneMark::setTone(ElegantTone tone)
{
    m_tone = tone;
    update();
}

void EnvironmentToneMark::setOpacity(double opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    update();
}

QColor EnvironmentToneMark::color() const
{
    return AppTheme::withOpacity(elegantToneColor(m_tone), m_opacity);
}

QSize EnvironmentToneMark::sizeHint() const
{
    return {ZoomScope::pxi(this, m_width), ZoomScope::pxi(this, m_height)};
}

void EnvironmentToneMark::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    const double radius = std::min(width(), height()) / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void EnvironmentToneMark::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

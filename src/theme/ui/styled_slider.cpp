#include "theme/ui/styled_slider.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

StyledSlider::StyledSlider(const SliderStyle& style, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , m_style(style)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize StyledSlider::sizeHint() const
{
    return {ZoomScope::pxi(this, 160), ZoomScope::pxi(this, m_style.height)};
}

QSize StyledSlider::minimumSizeHint() const
{
    return {ZoomScope::pxi(this, m_style.thumbDiameter * 2), ZoomScope::pxi(this, m_style.height)};
}

double StyledSlider::inset() const
{
    return ZoomScope::px(this, m_style.thumbDiameter) / 2;
}

QPointF StyledSlider::thumbCentre(int at) const
{
    const double span = std::max(0.0, width() - 2 * inset());
    const int range = maximum() - minimum();
    const double part =
        range > 0 ? double(std::clamp(at, minimum(), maximum()) - minimum()) / range : 0;
    return {inset() + span * part, height() / 2.0};
}

int StyledSlider::valueAt(double x) const
{
    const double span = std::max(1.0, width() - 2 * inset());
    const double part = std::clamp((x - inset()) / span, 0.0, 1.0);
    return minimum() + int(std::lround(part * (maximum() - minimum())));
}

void StyledSlider::paintEvent(QPaintEvent*)
{
    const KeldTokens& tokens = AppTheme::tokens(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double track = ZoomScope::px(this, m_style.trackHeight);
    const double left = inset();
    const double right = std::max(left, width() - inset());
    const QPointF thumb = thumbCentre(sliderPosition());
    const double top = height() / 2.0 - track / 2;
    QColor inactive = roleColor(tokens, m_style.inactive);
    inactive.setAlphaF(inactive.alphaF() * m_style.inactiveOpacity);
    p.setBrush(inactive);
    p.drawRoundedRect(QRectF(left, top, right - left, track), track / 2, track / 2);
    p.setBrush(roleColor(tokens, m_style.active));
    p.drawRoundedRect(QRectF(left, top, thumb.x() - left, track), track / 2, track / 2);
    const double d = ZoomScope::px(this, m_style.thumbDiameter);
    p.setBrush(roleColor(tokens, m_style.thumb ? m_style.thumb : m_style.active));
    p.drawEllipse(thumb, d / 2, d / 2);
    if (hasFocus()) {
        QColor ring = roleColor(tokens, m_style.active);
        ring.setAlphaF(0.35);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ring, ZoomScope::px(this, 2)));
        p.drawEllipse(thumb, d / 2 + 3, d / 2 + 3);
    }
}

void StyledSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().x()));
    event->accept();
}

void StyledSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderPosition(valueAt(event->position().x()));
    event->accept();
}

void StyledSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isSliderDown() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setSliderPosition(valueAt(event->position().x()));
    setSliderDown(false);
    event->accept();
}

void StyledSlider::keyPressEvent(QKeyEvent* event)
{
    const int before = value();
    QSlider::keyPressEvent(event);
    if (value() != before) {
        Q_EMIT sliderMoved(value());
    }
}

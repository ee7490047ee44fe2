#include "theme/ui/ink_tap_surface.h"

#include "theme/ui/accessible_role.h"
#include "theme/app_theme.h"
#include "theme/ui/ink_ripple.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>

InkTapSurface::InkTapSurface(QWidget* parent)
    : QWidget(parent)
{
    AccessibleRole::install();
    // Without a tap it is only a box around its content.
    AccessibleRole::setInert(this, true);
    setFocusPolicy(Qt::NoFocus);
}

InkTapSurface::~InkTapSurface() = default;

InkRipple* InkTapSurface::ripple()
{
    if (!m_ripple) {
        m_ripple = new InkRipple(this);
    }
    return m_ripple;
}

QVariantAnimation* InkTapSurface::fade()
{
    if (!m_fade) {
        m_fade = new QVariantAnimation(this);
        m_fade->setDuration(m_hoverFadeMs);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_wash = v.toDouble();
            update();
        });
    }
    return m_fade;
}

void InkTapSurface::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    const bool tappable = bool(m_onTap);
    AccessibleRole::setInert(this, !tappable);
    setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
    setAttribute(Qt::WA_Hover, tappable);
    if (tappable) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
        m_pressed = false;
        if (m_ripple) {
            m_ripple->stop();
        }
        setHovered(false);
    }
    update();
}

void InkTapSurface::setRadius(const CornerRadii& radius)
{
    m_radius = radius;
    update();
}

void InkTapSurface::setPadding(const QMarginsF& padding)
{
    m_padding = padding;
    applyPadding();
}

void InkTapSurface::applyPadding()
{
    if (layout()) {
        layout()->setContentsMargins(
            ZoomScope::pxi(this, m_padding.left()), ZoomScope::pxi(this, m_padding.top()),
            ZoomScope::pxi(this, m_padding.right()), ZoomScope::pxi(this, m_padding.bottom()));
    }
}

void InkTapSurface::setHoverWash(bool on)
{
    m_hoverWash = on;
    update();
}

void InkTapSurface::setHoverFadeMs(int ms)
{
    m_hoverFadeMs = std::max(0, ms);
    if (m_fade) {
        m_fade->setDuration(m_hoverFadeMs);
    }
}

int InkTapSurface::hoverFadeMs() const
{
    return m_hoverFadeMs;
}

void InkTapSurface::setHoveredForTest(bool hovered)
{
    setHovered(hovered);
    if (m_fade) {
        m_fade->stop();
    }
    m_wash = hovered ? 1.0 : 0.0;
    update();
}

bool InkTapSurface::isRippling() const
{
    return m_ripple && m_ripple->isRunning();
}

void InkTapSurface::setHovered(bool hovered)
{
    if (m_hovered == hovered) {
        return;
    }
    m_hovered = hovered;
    QVariantAnimation* wash = fade();
    wash->stop();
    wash->setStartValue(m_wash);
    wash->setEndValue(hovered ? 1.0 : 0.0);
    wash->start();
    Q_EMIT hoveredChanged(hovered);
}

void InkTapSurface::paintBackground(QPainter&, const QPainterPath&) {}

void InkTapSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const CornerRadii radii = scaledRadii(this, m_radius);
    const QPainterPath outline = roundedRectPath(box, radii);
    paintBackground(painter, outline);
    if (!m_onTap) {
        return;
    }
    if (m_hoverWash && m_wash > 0) {
        painter.fillPath(outline, AppTheme::subtleOverlay(this, kHoverWash * m_wash));
    }
    if (m_ripple) {
        m_ripple->paint(painter, outline, AppTheme::subtleOverlay(this, kRippleWash));
    }
    if (showsFocusRing()) {
        const double w = ZoomScope::px(this, kFocusRingWidth);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::color(AppTheme::accent), w));
        painter.drawPath(
            roundedRectPath(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), insetRadii(radii, w / 2)));
    }
}

void InkTapSurface::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyPadding();
    }
    QWidget::changeEvent(event);
}

void InkTapSurface::enterEvent(QEnterEvent* event)
{
    if (m_onTap) {
        setHovered(true);
    }
    QWidget::enterEvent(event);
}

void InkTapSurface::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void InkTapSurface::mousePressEvent(QMouseEvent* event)
{
    if (!m_onTap || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    ripple()->start(event->position());
    event->accept();
}

void InkTapSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_onTap || event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    ripple()->release();
    event->accept();
    if (rect().contains(event->position().toPoint())) {
        activate();
    }
}

void InkTapSurface::mouseMoveEvent(QMouseEvent* event)
{
    // A drag that started on the surface stays with it.
    if (!m_onTap) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
}

void InkTapSurface::keyPressEvent(QKeyEvent* event)
{
    if (m_onTap && !event->isAutoRepeat() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space)) {
        InkRipple* splash = ripple();
        splash->start(QPointF(width() / 2.0, height() / 2.0));
        splash->release();
        event->accept();
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InkTapSurface::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::ShortcutFocusReason || event->reason() == Qt::OtherFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void InkTapSurface::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

void InkTapSurface::hideEvent(QHideEvent* event)
{
    if (m_ripple) {
        m_ripple->stop();
    }
    m_pressed = false;
    if (m_fade) {
        m_fade->stop();
    }
    m_hovered = false;
    m_wash = 0;
    QWidget::hideEvent(event);
}

void InkTapSurface::activate()
{
    // Copy first: the callback may delete the surface.
    const auto onTap = m_onTap;
    QPointer<InkTapSurface> self(this);
    if (onTap) {
        onTap();
    }
    if (self) {
        Q_EMIT tapped();
    }
}

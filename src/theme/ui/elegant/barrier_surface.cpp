#include "theme/ui/elegant/barrier_surface.h"

#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

BarrierSurface::BarrierSurface(ColorRole barrier, QWidget* parent)
    : BarrierSurface(QRgb(0), parent)
{
    m_barrierRole = barrier;
}

BarrierSurface::BarrierSurface(QRgb barrier, QWidget* parent)
    : QWidget(parent)
    , m_barrier(barrier)
    , m_enterAnimation(new QVariantAnimation(this))
{
    // A click on the barrier or on the card's empty space lands here, not on the window behind.
    setFocusPolicy(Qt::ClickFocus);
    connect(m_enterAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_enter = v.toDouble();
        place();
        update();
    });
}

bool BarrierSurface::isSettled() const
{
    return m_started && m_enterAnimation->state() != QAbstractAnimation::Running;
}

QRect BarrierSurface::centredBox(int width, int height) const
{
    const int rise = qRound((1.0 - m_enter) * ZoomScope::px(this, kRise));
    return {(this->width() - width) / 2, (this->height() - height) / 2 + rise, width, height};
}

void BarrierSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor barrier = m_barrierRole ? roleColor(AppTheme::tokens(this), m_barrierRole)
                                   : QColor::fromRgba(m_barrier);
    barrier.setAlphaF(barrier.alphaF() * m_enter);
    painter.fillRect(rect(), barrier);
}

void BarrierSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void BarrierSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started) {
        return;
    }
    m_started = true;
    place();
    Motion::run(m_enterAnimation, 0.0, 1.0, m_enterMs, QEasingCurve::OutCubic);
}

void BarrierSurface::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!cardRect().contains(event->position().toPoint())) {
        if (auto* route = ElegantRoute::of(this)) {
            route->requestDismiss();
        }
    }
}

void BarrierSurface::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        place();
    }
    QWidget::changeEvent(event);
}

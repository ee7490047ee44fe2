#include "widgets/pulsing_dot.h"

#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/zoom_scope.h"

#include <QPainter>
#include <QVariantAnimation>

PulsingDot::PulsingDot(QWidget* parent)
    : PulsingDot(Look{}, parent)
{
}

PulsingDot::PulsingDot(Look look, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double PulsingDot::opacity() const
{
    return m_look.low + (1 - m_look.low) * m_value;
}

bool PulsingDot::isPulsing() const
{
    return m_pulse && m_pulse->state() == QAbstractAnimation::Running;
}

QSize PulsingDot::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_look.size);
    return {side, side};
}

void PulsingDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_pulse) {
        // Made on first use; 0 → 1 → 0 is one cycle.
        m_pulse = new QVariantAnimation(this);
        m_pulse->setStartValue(0.0);
        m_pulse->setKeyValueAt(0.5, 1.0);
        m_pulse->setEndValue(0.0);
        m_pulse->setLoopCount(-1);
        connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_value = value.toDouble();
            update();
        });
    }
    if (!Motion::repeat(m_pulse, 2 * m_look.halfCycleMs)) {
        m_value = 1;
    }
}

void PulsingDot::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_pulse) {
        m_pulse->stop();
    }
}

void PulsingDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor colour =
        m_look.colour ? QColor::fromRgba(*m_look.colour) : AppTheme::tokens(this).statusDanger;
    painter.setBrush(AppTheme::withOpacity(colour, m_look.alpha * opacity()));
    const double side = qMin(width(), height());
    painter.drawEllipse(QRectF((width() - side) / 2, (height() - side) / 2, side, side));
}

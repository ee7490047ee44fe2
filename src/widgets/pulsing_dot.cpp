#include "widgets/pulsing_dot.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>
#include <QVariantAnimation>

PulsingDot::PulsingDot(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double PulsingDot::opacity() const
{
    return 0.45 + 0.55 * m_value;
}

bool PulsingDot::isPulsing() const
{
    return m_pulse && m_pulse->state() == QAbstractAnimation::Running;
}

QSize PulsingDot::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kSize);
    return {side, side};
}

void PulsingDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_pulse) {
        // Made on first use; 0 → 1 → 0 is one cycle of 1.8 s.
        m_pulse = new QVariantAnimation(this);
        m_pulse->setDuration(2 * kHalfCycleMs);
        m_pulse->setStartValue(0.0);
        m_pulse->setKeyValueAt(0.5, 1.0);
        m_pulse->setEndValue(0.0);
        m_pulse->setLoopCount(-1);
        connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_value = value.toDouble();
            update();
        });
    }
    m_pulse->start();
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
    painter.setBrush(AppTheme::withOpacity(AppTheme::errorRed, opacity()));
    const double side = qMin(width(), height());
    painter.drawEllipse(QRectF((width() - side) / 2, (height() - side) / 2, side, side));
}

#include "theme/ui/circular_loader.h"

#include "theme/ui/circular_progress_painter.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

CircularLoader::CircularLoader(QWidget* parent)
    : QWidget(parent)
    , m_controller(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    m_controller->setDuration(m_durationMs);
    m_controller->setLoopCount(-1);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
    });
    applyMetrics();
}

CircularLoader::CircularLoader(double size, double strokeWidth, QColor color, int durationMs,
                               QWidget* parent)
    : CircularLoader(parent)
{
    m_size = size;
    m_strokeWidth = strokeWidth;
    m_color = color;
    setDuration(durationMs);
    applyMetrics();
}

void CircularLoader::setLoaderSize(double size)
{
    m_size = size;
    applyMetrics();
}

void CircularLoader::setStrokeWidth(double width)
{
    m_strokeWidth = width;
    update();
}

void CircularLoader::setColor(QColor color)
{
    m_color = color;
    update();
}

void CircularLoader::setColorSource(ColorSource source)
{
    m_colorSource = std::move(source);
    update();
}

QColor CircularLoader::color() const
{
    return m_colorSource ? m_colorSource(this) : m_color;
}

void CircularLoader::setDuration(int ms)
{
    m_durationMs = std::max(1, ms);
    m_controller->setDuration(m_durationMs);
}

bool CircularLoader::isAnimating() const
{
    return m_controller->state() == QAbstractAnimation::Running;
}

double CircularLoader::progress() const
{
    return m_progress;
}

void CircularLoader::setProgressForTest(double progress)
{
    m_progress = progress;
    update();
}

QSize CircularLoader::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_size);
    return {side, side};
}

void CircularLoader::applyMetrics()
{
    setFixedSize(sizeHint());
    update();
}

void CircularLoader::setFraction(std::optional<double> fraction)
{
    if (fraction) {
        fraction = std::clamp(*fraction, 0.0, 1.0);
    }
    if (fraction == m_fraction) {
        return;
    }
    m_fraction = fraction;
    if (m_fraction) {
        m_controller->stop();
    } else if (isVisible() && !isAnimating()) {
        m_controller->start();
    }
    update();
}

void CircularLoader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_fraction) {
        painter.setRenderHint(QPainter::Antialiasing);
        const double stroke = ZoomScope::px(this, m_strokeWidth);
        const QRectF box =
            QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        QPen pen(color(), stroke);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt counts sixteenths of a degree, anticlockwise from three o'clock.
        painter.drawArc(box, 90 * 16, -int(std::lround(*m_fraction * 360 * 16)));
        return;
    }
    const CircularProgressPainter drawing(m_progress, color(), ZoomScope::px(this, m_strokeWidth));
    drawing.paint(painter, QSizeF(size()));
}

void CircularLoader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!isAnimating() && !m_fraction) {
        m_controller->start();
    }
}

void CircularLoader::hideEvent(QHideEvent* event)
{
    m_controller->stop();
    QWidget::hideEvent(event);
}

void CircularLoader::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

#include "theme/ui/indeterminate_spinner.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr int kCycles = 4;
constexpr double kMinSweep = 10;
constexpr double kTravel = 270;
} // namespace

IndeterminateSpinner::IndeterminateSpinner(double size, double strokeWidth, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_strokeWidth(strokeWidth)
    , m_color(AppTheme::color(AppTheme::brandPrimary))
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(double(kCycles));
    m_animation->setDuration(kCycleMs * kCycles);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toDouble();
        update();
    });
    applyMetrics();
}

void IndeterminateSpinner::setColor(QColor color)
{
    m_color = color;
    update();
}

void IndeterminateSpinner::setColorSource(ColorSource source)
{
    m_colorSource = std::move(source);
    update();
}

QColor IndeterminateSpinner::color() const
{
    return m_colorSource ? m_colorSource(this) : m_color;
}

void IndeterminateSpinner::setTrackColor(std::optional<QColor> color)
{
    m_track = color;
    update();
}

void IndeterminateSpinner::setSpinnerSize(double size)
{
    m_size = size;
    applyMetrics();
}

void IndeterminateSpinner::setStrokeWidth(double width)
{
    m_strokeWidth = width;
    update();
}

bool IndeterminateSpinner::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize IndeterminateSpinner::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_size);
    return {side, side};
}

void IndeterminateSpinner::applyMetrics()
{
    setFixedSize(sizeHint());
    update();
}

void IndeterminateSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = ZoomScope::px(this, m_strokeWidth);
    const double side = std::min(width(), height()) - stroke;
    if (side <= 0) {
        return;
    }
    const QRectF square((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    if (m_track) {
        painter.setPen(QPen(*m_track, stroke));
        painter.drawEllipse(square);
    }
    // Within a cycle the head runs 270° ahead in the first half, the tail follows in the second;
    // each cycle starts where the previous left off, and the whole figure turns once per loop.
    static const QEasingCurve ease(QEasingCurve::InOutCubic);
    const int cycle = int(std::floor(m_phase));
    const double t = m_phase - cycle;
    const double head = kTravel * ease.valueForProgress(std::min(1.0, t * 2.0));
    const double tail = kTravel * ease.valueForProgress(std::max(0.0, t * 2.0 - 1.0));
    const double rotation = m_phase / kCycles * 360.0 + cycle * kTravel;
    const double start = rotation + tail;
    const double sweep = kMinSweep + head - tail;
    painter.setPen(QPen(color(), stroke, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Clockwise from twelve o'clock; Qt counts counter-clockwise from three o'clock.
    painter.drawArc(square, int(std::lround((90.0 - start) * 16)), int(std::lround(-sweep * 16)));
}

void IndeterminateSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!isAnimating()) {
        m_animation->start();
    }
}

void IndeterminateSpinner::hideEvent(QHideEvent* event)
{
    m_animation->stop();
    QWidget::hideEvent(event);
}

void IndeterminateSpinner::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

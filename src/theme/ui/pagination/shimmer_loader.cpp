#include "theme/ui/pagination/shimmer_loader.h"

#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/keld_palette.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QEasingCurve>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
// The band's edges: the light theme's block colour made fully transparent.
constexpr QRgb kBandEdge = KeldPalette::alpha(KeldPalette::grey50, 0x00);

} // namespace

QEasingCurve ShimmerLoader::sweepCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.445, 0.05), QPointF(0.55, 0.95), QPointF(1, 1));
    return curve;
}

void ShimmerLoader::paintBand(QPainter& painter, const QPainterPath& shape, const QRectF& block,
                              double value, const QColor& highlight)
{
    const auto [from, to] = bandSpan(value, block);
    QLinearGradient band(QPointF(from, block.center().y()), QPointF(to, block.center().y()));
    band.setColorAt(0.0, QColor::fromRgba(kBandEdge));
    band.setColorAt(0.5, highlight);
    band.setColorAt(1.0, QColor::fromRgba(kBandEdge));
    band.setSpread(QGradient::PadSpread);
    painter.fillPath(shape, band);
}

ShimmerLoader::ShimmerLoader(std::optional<double> width, double height, double borderRadius,
                             Shape shape, const QMarginsF& margin, QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_height(height)
    , m_radius(borderRadius)
    , m_shape(shape)
    , m_margin(margin)
    , m_controller(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_controller->setStartValue(kFrom);
    m_controller->setEndValue(kTo);
    m_controller->setEasingCurve(sweepCurve());
    m_controller->setLoopCount(-1);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_value = v.toDouble();
        update();
    });
    applyMetrics();
}

ShimmerLoader* ShimmerLoader::windowFraction(double fraction, double height, double borderRadius,
                                             const QMarginsF& margin, QWidget* parent)
{
    auto* block =
        new ShimmerLoader(std::nullopt, height, borderRadius, Shape::rectangle, margin, parent);
    block->m_windowFraction = fraction;
    block->applyMetrics();
    return block;
}

QRectF ShimmerLoader::blockRect() const
{
    const QRectF area = QRectF(rect()).adjusted(
        ZoomScope::px(this, m_margin.left()), ZoomScope::px(this, m_margin.top()),
        -ZoomScope::px(this, m_margin.right()), -ZoomScope::px(this, m_margin.bottom()));
    if (m_shape == Shape::rectangle) {
        return area;
    }
    const double side = std::max(0.0, std::min(area.width(), area.height()));
    return {area.center().x() - side / 2.0, area.center().y() - side / 2.0, side, side};
}

QColor ShimmerLoader::fillColor() const
{
    return AppTheme::shimmerBg(this);
}

QColor ShimmerLoader::highlightColor() const
{
    return AppTheme::shimmerHl(this);
}

bool ShimmerLoader::isAnimating() const
{
    return m_controller->state() == QAbstractAnimation::Running;
}

void ShimmerLoader::setValueForTest(double value)
{
    m_value = value;
    update();
}

std::pair<double, double> ShimmerLoader::bandSpan(double value, const QRectF& block)
{
    const auto x = [&block](double alignment) {
        return block.left() + (alignment + 1.0) / 2.0 * block.width();
    };
    return {x(value - 1.0), x(value + 1.0)};
}

QSize ShimmerLoader::sizeHint() const
{
    const int marginX =
        ZoomScope::pxi(this, m_margin.left()) + ZoomScope::pxi(this, m_margin.right());
    const int marginY =
        ZoomScope::pxi(this, m_margin.top()) + ZoomScope::pxi(this, m_margin.bottom());
    int w = 0;
    if (m_windowFraction) {
        w = int(std::lround(*m_windowFraction * (window() ? window()->width() : 0)));
    } else if (m_width && std::isfinite(*m_width)) {
        w = ZoomScope::pxi(this, *m_width);
    }
    return {w + marginX, ZoomScope::pxi(this, m_height) + marginY};
}

QSize ShimmerLoader::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ShimmerLoader::applyMetrics()
{
    const bool fills = !m_windowFraction && (!m_width || !std::isfinite(*m_width));
    setSizePolicy(fills ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    updateGeometry();
    update();
}

void ShimmerLoader::watchWindow()
{
    if (!m_windowFraction) {
        return;
    }
    QWidget* top = window();
    if (top == m_watchedWindow) {
        return;
    }
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    m_watchedWindow = top;
    if (top && top != this) {
        top->installEventFilter(this);
    }
    updateGeometry();
}

bool ShimmerLoader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize) {
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

void ShimmerLoader::paintEvent(QPaintEvent*)
{
    const QRectF block = blockRect();
    if (block.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    if (m_shape == Shape::circle) {
        shape.addEllipse(block);
    } else {
        shape = roundedRectPath(block, CornerRadii::all(ZoomScope::px(this, m_radius)));
    }
    painter.fillPath(shape, fillColor());
    paintBand(painter, shape, block, m_value, highlightColor());
}

void ShimmerLoader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchWindow();
    Motion::repeat(m_controller, kPeriodMs);
}

void ShimmerLoader::hideEvent(QHideEvent* event)
{
    m_controller->stop();
    QWidget::hideEvent(event);
}

void ShimmerLoader::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    } else if (event->type() == QEvent::ParentChange) {
        applyMetrics();
        watchWindow();
    }
    QWidget::changeEvent(event);
}

#include "widgets/home_v2/mini_chart.h"

#include "models/home_chart_math.h"
#include "theme/zoom_scope.h"
#include "widgets/home_v2/chart_curve.h"

#include <QLinearGradient>
#include <QPainter>

MiniChart::MiniChart(QList<double> series, QColor color, double height, QWidget* parent)
    : QWidget(parent)
    , m_series(std::move(series))
    , m_color(std::move(color))
    , m_height(height)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(ZoomScope::pxi(this, m_height));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize MiniChart::sizeHint() const
{
    return {ZoomScope::pxi(this, 150), ZoomScope::pxi(this, m_height)};
}

void MiniChart::paintEvent(QPaintEvent*)
{
    const std::optional<MiniChartMath::Range> range = MiniChartMath::rangeFor(m_series);
    if (!range) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = ZoomScope::px(this, 2);
    const QRectF plot = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    const double spanX = range->maxX - range->minX;
    const double spanY = range->maxY - range->minY;
    QList<QPointF> points;
    for (qsizetype i = 0; i < m_series.size(); ++i) {
        const double x =
            plot.left() + (static_cast<double>(i) - range->minX) / spanX * plot.width();
        const double y = plot.bottom() - (m_series.at(i) - range->minY) / spanY * plot.height();
        points.append({x, y});
    }
    const QPainterPath line = smoothChartPath(points, 0.3);
    QPainterPath area = line;
    area.lineTo(points.last().x(), rect().bottom());
    area.lineTo(points.first().x(), rect().bottom());
    area.closeSubpath();
    QLinearGradient fill(0, plot.top(), 0, rect().bottom());
    QColor top = m_color;
    top.setAlphaF(0.18);
    QColor bottom = m_color;
    bottom.setAlphaF(0);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillPath(area, fill);
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
}

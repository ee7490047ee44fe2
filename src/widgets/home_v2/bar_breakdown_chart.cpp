#include "widgets/home_v2/bar_breakdown_chart.h"

#include "models/home_chart_math.h"
#include "theme/app_theme.h"
#include "theme/home_tile_colours.h"
#include "theme/text_style.h"
#include "theme/zoom_scope.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace {
namespace BarChartDetail {

constexpr TextStyle kValueText{11, 600, 0, 1.2};
constexpr TextStyle kAxisText{11, 400, 0, 1.2};
constexpr TextStyle kLegendText{12, 400, 0, 1.3};

QStringList seriesLabels(const QList<HomeWidgetMultiSeries>& series)
{
    QStringList labels;
    for (const auto& one : series) {
        labels.append(one.label);
    }
    return labels;
}

// A box whose top corners are rounded by `radius`.
QPainterPath topRounded(const QRectF& box, double radius)
{
    QPainterPath path;
    const double r = std::min({radius, box.width() / 2, box.height()});
    path.moveTo(box.bottomLeft());
    path.lineTo(box.left(), box.top() + r);
    path.quadTo(box.topLeft(), QPointF(box.left() + r, box.top()));
    path.lineTo(box.right() - r, box.top());
    path.quadTo(box.topRight(), QPointF(box.right(), box.top() + r));
    path.lineTo(box.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace BarChartDetail
} // namespace

BarBreakdownChart::BarBreakdownChart(Data data, QColor color, double height, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
    , m_color(std::move(color))
    , m_height(height)
{
    m_stacks = BarChartMath::stacks(static_cast<int>(m_data.labels.size()), m_data.series,
                                    m_data.multiSeries);
    m_largest = BarChartMath::largestMagnitude(m_stacks);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(QStringLiteral("Bar chart"));
    m_tooltipTimer.setSingleShot(true);
    m_tooltipTimer.setInterval(kTooltipDelayMs);
    connect(&m_tooltipTimer, &QTimer::timeout, this, [this] {
        if (m_hovered && underMouse()) {
            QToolTip::showText(QCursor::pos(), tooltipAt(*m_hovered), this);
        }
    });
}

QString BarBreakdownChart::valueLabelAt(int index) const
{
    return BarChartMath::valueLabel(index, m_stacks.value(index), m_data.valueLabels);
}

QString BarBreakdownChart::tooltipAt(int index) const
{
    return BarChartMath::tooltip(m_data.labels.value(index), valueLabelAt(index),
                                 m_stacks.value(index),
                                 BarChartDetail::seriesLabels(m_data.multiSeries));
}

double BarBreakdownChart::fractionAt(int index) const
{
    return BarChartMath::fraction(BarChartMath::total(m_stacks.value(index)), m_largest);
}

QColor BarBreakdownChart::segmentColour(int segment) const
{
    if (m_stacks.value(0).size() == 1) {
        return m_color;
    }
    return HomeTileColours::barHue(segment, AppTheme::isDark(this));
}

void BarBreakdownChart::setHoveredIndex(std::optional<int> index)
{
    if (index == m_hovered) {
        return;
    }
    m_hovered = index;
    QToolTip::hideText();
    if (m_hovered) {
        m_tooltipTimer.start();
    } else {
        m_tooltipTimer.stop();
    }
    update();
}

double BarBreakdownChart::legendHeight(double width) const
{
    if (!showsLegend()) {
        return 0;
    }
    const QFontMetricsF metrics(ZoomScope::font(this, BarChartDetail::kLegendText));
    const double line = metrics.height();
    double x = 0;
    double y = 0;
    for (const auto& one : m_data.multiSeries) {
        const double entry = ZoomScope::px(this, 15) + metrics.horizontalAdvance(one.label);
        if (x > 0 && x + entry > width) {
            x = 0;
            y += line + ZoomScope::px(this, 6);
        }
        x += entry + ZoomScope::px(this, 16);
    }
    return y + line + ZoomScope::px(this, 12);
}

int BarBreakdownChart::heightForWidth(int width) const
{
    if (m_data.labels.isEmpty()) {
        return 0;
    }
    return static_cast<int>(std::ceil(legendHeight(width) + ZoomScope::px(this, m_height)));
}

QSize BarBreakdownChart::sizeHint() const
{
    const int width = ZoomScope::pxi(this, 300);
    return {width, heightForWidth(width)};
}

std::optional<int> BarBreakdownChart::indexAt(double x) const
{
    if (m_data.labels.isEmpty() || width() <= 0) {
        return std::nullopt;
    }
    const int index = static_cast<int>(x / (static_cast<double>(width()) / m_data.labels.size()));
    if (index < 0 || index >= m_data.labels.size()) {
        return std::nullopt;
    }
    return index;
}

void BarBreakdownChart::mouseMoveEvent(QMouseEvent* event)
{
    setHoveredIndex(indexAt(event->position().x()));
}

void BarBreakdownChart::leaveEvent(QEvent*)
{
    setHoveredIndex(std::nullopt);
}

void BarBreakdownChart::paintEvent(QPaintEvent*)
{
    using namespace BarChartDetail;
    if (m_data.labels.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    double top = 0;
    if (showsLegend()) {
        painter.setFont(ZoomScope::font(this, kLegendText));
        const QFontMetricsF metrics(painter.font());
        const double line = metrics.height();
        const double swatch = ZoomScope::px(this, 9);
        double x = 0;
        double y = 0;
        for (int i = 0; i < m_data.multiSeries.size(); ++i) {
            const QString& label = m_data.multiSeries.at(i).label;
            const double entry = ZoomScope::px(this, 15) + metrics.horizontalAdvance(label);
            if (x > 0 && x + entry > width()) {
                x = 0;
                y += line + ZoomScope::px(this, 6);
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(HomeTileColours::barHue(i, AppTheme::isDark(this)));
            painter.drawRoundedRect(QRectF(x, y + (line - swatch) / 2, swatch, swatch),
                                    ZoomScope::px(this, 2), ZoomScope::px(this, 2));
            painter.setPen(AppTheme::txtSecondary(this));
            painter.drawText(QPointF(x + ZoomScope::px(this, 15), y + metrics.ascent()), label);
            x += entry + ZoomScope::px(this, 16);
        }
        top = legendHeight(width());
    }
    const double areaHeight = ZoomScope::px(this, m_height);
    const double columnWidth = static_cast<double>(width()) / m_data.labels.size();
    const QFont valueFont = ZoomScope::font(this, kValueText);
    const QFont axisFont = ZoomScope::font(this, kAxisText);
    const double valueLine = QFontMetricsF(valueFont).height();
    const double axisLine = QFontMetricsF(axisFont).height();
    const double side = ZoomScope::px(this, 2);
    for (int i = 0; i < m_data.labels.size(); ++i) {
        const QRectF column(i * columnWidth + side, top, columnWidth - 2 * side, areaHeight);
        painter.setFont(valueFont);
        painter.setPen(AppTheme::txtPrimary(this));
        painter.drawText(
            QRectF(column.left(), column.top(), column.width(), valueLine),
            Qt::AlignHCenter | Qt::AlignVCenter,
            QFontMetricsF(valueFont).elidedText(valueLabelAt(i), Qt::ElideRight, column.width()));
        const double barTop = column.top() + valueLine + ZoomScope::px(this, 4);
        const double barBottom = column.bottom() - axisLine - ZoomScope::px(this, 6);
        const double h = BarChartMath::barHeight(std::max(0.0, barBottom - barTop), fractionAt(i));
        const double barW = std::min(ZoomScope::px(this, kBarWidth), column.width());
        const QRectF bar(column.center().x() - barW / 2, barBottom - h, barW, h);
        const QList<BarChartMath::Segment> segments = BarChartMath::segments(m_stacks.at(i));
        double weights = 0;
        for (const auto& segment : segments) {
            weights += segment.weight;
        }
        double gaps = 0;
        for (const auto& segment : segments) {
            gaps += segment.gapBelow ? ZoomScope::px(this, 2) : 0;
        }
        const double drawable = std::max(0.0, h - gaps);
        double y = bar.top();
        for (const auto& segment : segments) {
            const double sh = weights > 0 ? drawable * segment.weight / weights : 0;
            const QRectF box(bar.left(), y, bar.width(), sh);
            painter.setPen(Qt::NoPen);
            painter.setBrush(segmentColour(segment.index));
            if (segment.roundTop) {
                painter.drawPath(topRounded(box, ZoomScope::px(this, 4)));
            } else {
                painter.drawRect(box);
            }
            y += sh + (segment.gapBelow ? ZoomScope::px(this, 2) : 0);
        }
        painter.setFont(axisFont);
        painter.setPen(m_hovered == i ? AppTheme::txtPrimary(this) : AppTheme::txtTertiary(this));
        painter.drawText(
            QRectF(column.left(), column.bottom() - axisLine, column.width(), axisLine),
            Qt::AlignHCenter | Qt::AlignVCenter,
            QFontMetricsF(axisFont).elidedText(m_data.labels.at(i), Qt::ElideRight,
                                               column.width()));
    }
}

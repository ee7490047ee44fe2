#include "widgets/home_v2/trend_chart.h"

#include "theme/app_theme.h"
#include "theme/home_tile_colours.h"
#include "theme/text_style.h"
#include "theme/zoom_scope.h"
#include "widgets/home_v2/chart_curve.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
namespace TrendChartDetail {

constexpr TextStyle kAxisText{11, 400, 0, 1.2};
constexpr TextStyle kLegendText{12, 400, 0, 1.3};
constexpr TextStyle kTooltipText{12, 400, 0, 1.35};
constexpr double kLegendGap = 8;

// The legend entries laid out in runs: (x, y) of each entry's dot and the total height.
struct LegendLayout {
    QList<QPointF> origins;
    double height = 0;
};

LegendLayout layoutLegend(const QWidget* w, const QList<TrendChartMath::NormalizedSeries>& series,
                          double width)
{
    LegendLayout layout;
    const QFontMetricsF metrics(ZoomScope::font(w, kLegendText));
    const double line = metrics.height();
    const double dot = ZoomScope::px(w, 8);
    const double gap = ZoomScope::px(w, 4);
    const double spacing = ZoomScope::px(w, 12);
    const double runGap = ZoomScope::px(w, 4);
    double x = 0;
    double y = 0;
    for (const auto& one : series) {
        const double entry = dot + gap + metrics.horizontalAdvance(one.label);
        if (x > 0 && x + entry > width) {
            x = 0;
            y += line + runGap;
        }
        layout.origins.append({x, y});
        x += entry + spacing;
    }
    layout.height = series.isEmpty() ? 0 : y + line;
    return layout;
}

} // namespace TrendChartDetail
} // namespace

TrendChart::TrendChart(QList<HomeWidgetMultiSeries> multiSeries, QStringList xAxisLabels,
                       double height, QWidget* parent)
    : QWidget(parent)
    , m_series(TrendChartMath::normalize(multiSeries))
    , m_labels(std::move(xAxisLabels))
    , m_height(height)
    , m_scale(TrendChartMath::scaleFor(m_series, static_cast<int>(m_labels.size())))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(QStringLiteral("Trend chart"));
}

double TrendChart::legendHeight(double width) const
{
    if (!m_scale) {
        return 0;
    }
    return TrendChartDetail::layoutLegend(this, m_series, width).height +
           ZoomScope::px(this, TrendChartDetail::kLegendGap);
}

int TrendChart::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(legendHeight(width) + ZoomScope::px(this, m_height)));
}

QSize TrendChart::sizeHint() const
{
    const int width = ZoomScope::pxi(this, 300);
    return {width, heightForWidth(width)};
}

void TrendChart::resizeEvent(QResizeEvent*)
{
    updateGeometry();
}

QRectF TrendChart::plotRect() const
{
    const double top = legendHeight(width());
    return QRectF(ZoomScope::px(this, kLeftReserve), top,
                  width() - ZoomScope::px(this, kLeftReserve),
                  ZoomScope::px(this, m_height) - ZoomScope::px(this, kBottomReserve))
        .adjusted(0, ZoomScope::px(this, 4), -ZoomScope::px(this, 4), 0);
}

QPointF TrendChart::pointAt(double x, double y, const QRectF& plot) const
{
    const double spanX = std::max(1e-9, m_scale->maxX - m_scale->minX);
    const double spanY = std::max(1e-9, m_scale->maxY - m_scale->minY);
    return {plot.left() + (x - m_scale->minX) / spanX * plot.width(),
            plot.bottom() - (y - m_scale->minY) / spanY * plot.height()};
}

QList<TrendChartMath::TooltipItem> TrendChart::tooltipItems() const
{
    if (!m_scale || !m_touchedIndex) {
        return {};
    }
    QList<TrendChartMath::TouchedSpot> spots;
    for (int line = 0; line < m_series.size(); ++line) {
        if (*m_touchedIndex < m_series.at(line).normalized.size()) {
            spots.append({line, *m_touchedIndex});
        }
    }
    return TrendChartMath::tooltip(spots, m_series, m_labels);
}

void TrendChart::touchAt(double x)
{
    std::optional<int> touched;
    if (m_scale) {
        const QRectF plot = plotRect();
        double best = ZoomScope::px(this, kTouchThreshold);
        for (const auto& one : m_series) {
            for (int i = 0; i < one.normalized.size(); ++i) {
                const double distance = std::abs(pointAt(i, one.normalized.at(i), plot).x() - x);
                if (distance <= best) {
                    best = distance;
                    touched = i;
                }
            }
        }
    }
    if (touched != m_touchedIndex) {
        m_touchedIndex = touched;
        update();
    }
}

void TrendChart::mouseMoveEvent(QMouseEvent* event)
{
    touchAt(event->position().x());
}

void TrendChart::leaveEvent(QEvent*)
{
    m_touchedIndex.reset();
    update();
}

void TrendChart::paintEvent(QPaintEvent*)
{
    using namespace TrendChartDetail;
    if (!m_scale) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tertiary = AppTheme::txtTertiary(this);
    // Legend.
    const LegendLayout legend = layoutLegend(this, m_series, width());
    painter.setFont(ZoomScope::font(this, kLegendText));
    const QFontMetricsF legendMetrics(painter.font());
    const double dot = ZoomScope::px(this, 8);
    for (int i = 0; i < m_series.size(); ++i) {
        const QPointF at = legend.origins.at(i);
        const QColor colour = HomeTileColours::trendLine(m_series.at(i).colourKey);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(at.x(), at.y() + (legendMetrics.height() - dot) / 2, dot, dot));
        painter.setPen(AppTheme::txtSecondary(this));
        painter.drawText(
            QPointF(at.x() + dot + ZoomScope::px(this, 4), at.y() + legendMetrics.ascent()),
            m_series.at(i).label);
    }
    const QRectF plot = plotRect();
    // Grid and left axis.
    painter.setFont(ZoomScope::font(this, kAxisText));
    const QFontMetricsF axis(painter.font());
    const QColor grid = AppTheme::subtleOverlay(this, 0.06);
    for (const double y :
         TrendChartMath::axisTicks(m_scale->minY, m_scale->maxY, m_scale->yInterval)) {
        const double py = pointAt(0, y, plot).y();
        if (std::abs(std::remainder(y, m_scale->yInterval)) < 1e-9) {
            painter.setPen(QPen(grid, 1));
            painter.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
        }
        painter.setPen(tertiary);
        const QString text = TrendChartMath::leftAxisLabel(y);
        painter.drawText(
            QRectF(0, py - axis.height() / 2, plot.left() - ZoomScope::px(this, 4), axis.height()),
            Qt::AlignRight | Qt::AlignVCenter, text);
    }
    // Bottom axis.
    for (const double x :
         TrendChartMath::axisTicks(m_scale->minX, m_scale->maxX, m_scale->xInterval)) {
        const QString text = TrendChartMath::bottomAxisLabel(x, m_labels);
        if (text.isEmpty()) {
            continue;
        }
        const double px = pointAt(x, 0, plot).x();
        const double w = axis.horizontalAdvance(text);
        const double left = std::clamp(px - w / 2, 0.0, width() - w);
        painter.setPen(tertiary);
        painter.drawText(QPointF(left, plot.bottom() + ZoomScope::px(this, 6) + axis.ascent()),
                         text);
    }
    // Lines.
    for (const auto& one : m_series) {
        QList<QPointF> points;
        for (int i = 0; i < one.normalized.size(); ++i) {
            points.append(pointAt(i, one.normalized.at(i), plot));
        }
        painter.setPen(QPen(HomeTileColours::trendLine(one.colourKey), ZoomScope::px(this, 3),
                            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(smoothChartPath(points, 0.25));
    }
    // Touched spots and the tooltip.
    const QList<TrendChartMath::TooltipItem> items = tooltipItems();
    if (items.isEmpty()) {
        return;
    }
    double spotX = 0;
    for (const auto& one : m_series) {
        if (*m_touchedIndex < one.normalized.size()) {
            const QPointF at = pointAt(*m_touchedIndex, one.normalized.at(*m_touchedIndex), plot);
            spotX = at.x();
            painter.setPen(QPen(AppTheme::bgCard(this), ZoomScope::px(this, 1.5)));
            painter.setBrush(HomeTileColours::trendLine(one.colourKey));
            painter.drawEllipse(at, ZoomScope::px(this, 4), ZoomScope::px(this, 4));
        }
    }
    painter.setPen(QPen(AppTheme::subtleOverlay(this, 0.12), 1));
    painter.drawLine(QPointF(spotX, plot.top()), QPointF(spotX, plot.bottom()));
    const double maxWidth = ZoomScope::px(this, 120);
    const double padX = ZoomScope::px(this, 12);
    const double padY = ZoomScope::px(this, 8);
    QStringList lines;
    QList<bool> bold;
    for (const auto& item : items) {
        for (const QString& line : item.text.split(u'\n')) {
            lines.append(line);
            bold.append(item.first);
        }
    }
    const QFont regular = ZoomScope::font(this, kTooltipText);
    const QFont heavy = ZoomScope::font(this, kTooltipText.withWeight(600));
    double boxW = 0;
    for (int i = 0; i < lines.size(); ++i) {
        boxW = std::max(boxW,
                        QFontMetricsF(bold.at(i) ? heavy : regular).horizontalAdvance(lines.at(i)));
    }
    boxW = std::min(boxW, maxWidth) + 2 * padX;
    const double lineH = QFontMetricsF(regular).height();
    const double boxH = lines.size() * lineH + 2 * padY;
    const double margin = ZoomScope::px(this, 16);
    QRectF box(spotX - boxW / 2, plot.top() - margin / 2, boxW, boxH);
    box.moveLeft(std::clamp(box.left(), 0.0, std::max(0.0, width() - boxW)));
    box.moveTop(std::max(0.0, std::min(box.top(), height() - boxH)));
    painter.setPen(QPen(AppTheme::subtleOverlay(this, 0.12), 1));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(box, ZoomScope::px(this, 8), ZoomScope::px(this, 8));
    painter.setPen(AppTheme::txtPrimary(this));
    for (int i = 0; i < lines.size(); ++i) {
        painter.setFont(bold.at(i) ? heavy : regular);
        painter.drawText(
            QRectF(box.left() + padX, box.top() + padY + i * lineH, boxW - 2 * padX, lineH),
            Qt::AlignHCenter | Qt::AlignVCenter,
            QFontMetricsF(painter.font()).elidedText(lines.at(i), Qt::ElideRight, boxW - 2 * padX));
    }
}

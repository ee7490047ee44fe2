#pragma once

#include "models/home_chart_math.h"
#include "models/home_widget_visuals.h"

#include <QStringList>
#include <QWidget>

#include <optional>

// The "multiLine" visual of a card: every series indexed to 100 at its first positive value so
// that series of different sizes compare, drawn as smooth lines (stroke 3) over horizontal grid
// lines, with the index on the left axis, the x labels below, a legend above and, under the
// pointer, a tooltip of the series' own values at the nearest x. Nothing to chart (no series
// survives, fewer than 2 labels) leaves an empty box of the chart's height. Painted by hand.
class TrendChart final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLeftReserve = 36;
    static constexpr double kBottomReserve = 24;
    static constexpr double kTouchThreshold = 10;

    TrendChart(QList<HomeWidgetMultiSeries> multiSeries, QStringList xAxisLabels, double height,
               QWidget* parent = nullptr);

    [[nodiscard]] bool isEmptyBox() const { return !m_scale.has_value(); }
    [[nodiscard]] const QList<TrendChartMath::NormalizedSeries>& series() const { return m_series; }
    [[nodiscard]] const std::optional<TrendChartMath::Scale>& scale() const { return m_scale; }
    // The tooltip shown now (empty without a touched spot).
    [[nodiscard]] QList<TrendChartMath::TooltipItem> tooltipItems() const;
    // Touches the spot nearest to x (widget coordinates), as the pointer does.
    void touchAt(double x);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] double legendHeight(double width) const;
    [[nodiscard]] QRectF plotRect() const;
    [[nodiscard]] QPointF pointAt(double x, double y, const QRectF& plot) const;

    QList<TrendChartMath::NormalizedSeries> m_series;
    QStringList m_labels;
    double m_height;
    std::optional<TrendChartMath::Scale> m_scale;
    std::optional<int> m_touchedIndex;
};

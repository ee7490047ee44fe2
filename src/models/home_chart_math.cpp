#include "models/home_chart_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TrendChartMath {

QString platformLabel(const QString& label)
{
    const QString key = label.toLower();
    if (key == u"twitter") {
        return QStringLiteral("X");
    }
    if (key == u"facebook") {
        return QStringLiteral("Facebook");
    }
    if (key == u"instagram") {
        return QStringLiteral("Instagram");
    }
    if (key == u"linkedin") {
        return QStringLiteral("LinkedIn");
    }
    if (key == u"youtube") {
        return QStringLiteral("YouTube");
    }
    return label;
}

QList<NormalizedSeries> normalize(const QList<HomeWidgetMultiSeries>& series)
{
    QList<NormalizedSeries> out;
    for (const HomeWidgetMultiSeries& one : series) {
        const auto base =
            std::find_if(one.points.cbegin(), one.points.cend(), [](double v) { return v > 0; });
        if (base == one.points.cend()) {
            continue;
        }
        NormalizedSeries normalized;
        normalized.label = platformLabel(one.label);
        normalized.colourKey = one.label.toLower();
        normalized.raw = one.points;
        for (const double v : one.points) {
            normalized.normalized.append(v == 0 ? 100.0 : v / *base * 100.0);
        }
        out.append(std::move(normalized));
    }
    return out;
}

std::optional<Scale> scaleFor(const QList<NormalizedSeries>& series, int labelCount)
{
    if (series.isEmpty() || labelCount < 2) {
        return std::nullopt;
    }
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (const NormalizedSeries& one : series) {
        for (const double v : one.normalized) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    Scale scale;
    scale.lo = lo;
    scale.hi = hi;
    scale.pad = std::max((hi - lo) * 0.25, 0.5);
    scale.yInterval = std::max((hi - lo) / 3.0, 1.0);
    scale.xInterval = std::max(1.0, std::floor(labelCount / 5.0));
    scale.minX = 0;
    scale.maxX = labelCount - 1;
    scale.minY = lo - scale.pad;
    scale.maxY = hi + scale.pad;
    return scale;
}

QList<double> axisTicks(double min, double max, double interval)
{
    QList<double> ticks{min};
    if (interval > 0 && std::isfinite(min) && std::isfinite(max)) {
        for (double k = std::ceil(min / interval); k * interval <= max; k += 1) {
            const double v = k * interval;
            if (v > ticks.last() + 1e-9 * std::max(1.0, std::abs(v))) {
                ticks.append(v);
            }
        }
    }
    if (max > ticks.last() + 1e-9 * std::max(1.0, std::abs(max))) {
        ticks.append(max);
    }
    return ticks;
}

QString leftAxisLabel(double value)
{
    return QString::number(std::llround(value));
}

QString bottomAxisLabel(double value, const QStringList& labels)
{
    const auto index = static_cast<qint64>(std::trunc(value));
    if (index < 0 || index >= labels.size()) {
        return {};
    }
    return labels.at(index);
}

QString formatNumber(double value)
{
    if (value >= 1000000) {
        return QString::number(value / 1000000, 'f', 1) + u'M';
    }
    if (value >= 1000) {
        return QString::number(value / 1000, 'f', 1) + u'K';
    }
    return QString::number(std::llround(value));
}

QList<TooltipItem> tooltip(const QList<TouchedSpot>& spots, const QList<NormalizedSeries>& series,
                           const QStringList& labels)
{
    QList<TooltipItem> items;
    if (spots.isEmpty()) {
        return items;
    }
    const QString header = bottomAxisLabel(spots.first().second, labels);
    for (qsizetype i = 0; i < spots.size(); ++i) {
        const auto [line, index] = spots.at(i);
        if (line < 0 || line >= series.size()) {
            continue;
        }
        const NormalizedSeries& one = series.at(line);
        const double value = index >= 0 && index < one.raw.size() ? one.raw.at(index) : 0.0;
        QString text = one.label + QStringLiteral(": ") + formatNumber(value);
        if (i == 0) {
            text = header + u'\n' + text;
        }
        items.append({text, i == 0});
    }
    return items;
}

} // namespace TrendChartMath

namespace BarChartMath {

QList<QList<double>> stacks(int labelCount, const QList<double>& series,
                            const QList<HomeWidgetMultiSeries>& multiSeries)
{
    QList<QList<double>> out;
    for (int i = 0; i < labelCount; ++i) {
        QList<double> stack;
        if (multiSeries.isEmpty()) {
            stack.append(i < series.size() ? series.at(i) : 0.0);
        } else {
            for (const HomeWidgetMultiSeries& one : multiSeries) {
                stack.append(i < one.points.size() ? one.points.at(i) : 0.0);
            }
        }
        out.append(stack);
    }
    return out;
}

double total(const QList<double>& stack)
{
    double sum = 0;
    for (const double v : stack) {
        sum += v;
    }
    return sum;
}

double largestMagnitude(const QList<QList<double>>& stacks)
{
    double largest = 0;
    for (const auto& stack : stacks) {
        largest = std::max(largest, std::abs(total(stack)));
    }
    return largest;
}

QString valueLabel(int index, const QList<double>& stack,
                   const std::optional<QStringList>& valueLabels)
{
    if (valueLabels && index < valueLabels->size()) {
        return valueLabels->at(index);
    }
    return QString::number(std::llround(total(stack)));
}

double fraction(double total, double largest)
{
    return largest > 0 ? std::abs(total) / largest : 0.0;
}

double barHeight(double area, double fraction)
{
    if (!(fraction > 0) || area <= 0) {
        return 0;
    }
    return std::clamp(area * fraction, std::min(2.0, area), area);
}

QList<Segment> segments(const QList<double>& stack)
{
    double sum = 0;
    for (const double v : stack) {
        sum += std::abs(v);
    }
    QList<Segment> out;
    for (qsizetype i = 0; i < stack.size(); ++i) {
        const double magnitude = std::abs(stack.at(i));
        if (!(magnitude > 0)) {
            continue;
        }
        const double share =
            sum > 0 ? magnitude / sum * 1000.0 : 1000.0 / static_cast<double>(stack.size());
        Segment segment;
        segment.index = static_cast<int>(i);
        segment.weight = std::max(1, static_cast<int>(std::llround(share)));
        segment.gapBelow = i != stack.size() - 1;
        segment.roundTop = i == 0;
        out.append(segment);
    }
    return out;
}

QString tooltip(const QString& xLabel, const QString& valueLabel, const QList<double>& stack,
                const QStringList& seriesLabels)
{
    QStringList lines{xLabel + QStringLiteral(" — ") + valueLabel};
    if (seriesLabels.size() >= 2) {
        const qsizetype count = std::min(stack.size(), seriesLabels.size());
        for (qsizetype i = 0; i < count; ++i) {
            if (std::abs(stack.at(i)) > 0) {
                lines.append(seriesLabels.at(i) + QStringLiteral(": ") +
                             QString::number(stack.at(i), 'f', 2));
            }
        }
    }
    return lines.join(u'\n');
}

} // namespace BarChartMath

namespace MiniChartMath {

std::optional<Range> rangeFor(const QList<double>& series)
{
    if (series.size() < 2) {
        return std::nullopt;
    }
    const auto [lo, hi] = std::minmax_element(series.cbegin(), series.cend());
    Range range;
    range.pad = *hi - *lo > 0 ? (*hi - *lo) * 0.1 : std::max(1.0, *hi * 0.05);
    range.minX = 0;
    range.maxX = static_cast<double>(series.size() - 1);
    range.minY = *lo - range.pad;
    range.maxY = *hi + range.pad;
    return range;
}

} // namespace MiniChartMath

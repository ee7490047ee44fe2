#pragma once

#include "models/home_widget_preview_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class HomeWidget;

// The richer parts a card's metadata may carry beside its preview rows: a visual, an analysis,
// suggested next actions and the play bar of an audio summary. Immutable values.
//
// Keys are either tested (a value of another type reads as absent and the default applies) or
// strict (a missing key or null is absent, any other type throws JsonReadError and fails the
// whole record: a visual with one malformed stat is no visual).

// In declaration order; each value's wire name is its own name.
enum class WidgetVisualKind { sparkline, multiLine, donut, bars, stream, statGrid };

namespace WidgetVisualNames {
// The value of exactly that name (case included); anything else, absent included, sparkline.
[[nodiscard]] WidgetVisualKind kindFromName(const std::optional<QString>& name);
[[nodiscard]] QString name(WidgetVisualKind kind);
// "WidgetVisualKind.statGrid".
[[nodiscard]] QString textForm(WidgetVisualKind kind);
} // namespace WidgetVisualNames

// One named line of a multi-line chart. Both keys are required.
struct HomeWidgetMultiSeries {
    QString label = {};
    QList<double> points = {};

    [[nodiscard]] static HomeWidgetMultiSeries fromJson(const nlohmann::ordered_json& json);
    // "label", "points".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// One figure of a stat grid. "value" is tested: any value as its text form (12 -> "12",
// 12.0 -> "12.0", true -> "true"), missing or null the empty text.
struct HomeWidgetStat {
    QString label = {};
    QString value = {};
    std::optional<QString> delta = {};
    PreviewTone tone = PreviewTone::neutral;

    [[nodiscard]] static HomeWidgetStat fromJson(const nlohmann::ordered_json& json);
    // "label", "value", "delta" when present, "tone".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// A figure drawn over a live stream's poster; "value" read as for a stat.
struct HomeWidgetStreamOverlayMetric {
    QString label = {};
    QString value = {};
    PreviewTone tone = PreviewTone::neutral;

    [[nodiscard]] static HomeWidgetStreamOverlayMetric fromJson(const nlohmann::ordered_json& json);
    // "label", "value", "tone".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// The small chart, stream poster or figure grid of a card.
struct HomeWidgetPreviewVisual {
    WidgetVisualKind kind = WidgetVisualKind::sparkline;
    QList<double> series = {};
    QList<HomeWidgetMultiSeries> multiSeries = {};
    // The three label lists are absent when missing, unlike the other lists.
    std::optional<QStringList> xAxisLabels = {};
    std::optional<QStringList> labels = {};
    std::optional<QStringList> valueLabels = {};
    PreviewTone tone = PreviewTone::neutral;
    std::optional<QString> embedUrl = {};
    std::optional<QString> posterUrl = {};
    std::optional<QString> caption = {};
    QList<HomeWidgetStreamOverlayMetric> overlayMetrics = {};
    QList<HomeWidgetStat> stats = {};

    // Tested: whether "series", "multiSeries", the label lists, "overlayMetrics" and "stats" are
    // lists (map elements of the record lists are read, others skipped). Strict: "kind", "tone",
    // "embedUrl", "posterUrl", "caption", every element of "series" (a number), "xAxisLabels" and
    // "labels" (text). "valueLabels" elements of any type become their text form.
    [[nodiscard]] static HomeWidgetPreviewVisual fromJson(const nlohmann::ordered_json& json);
    // "kind", "series" and "multiSeries" when not empty, the label lists when present, "tone",
    // the three texts when present, "overlayMetrics" and "stats" when not empty.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// A headline with bullets. "bullets" is tested (its text elements, others dropped); "headline",
// "source" and "generatedAt" are strict texts; the last two are not kept.
struct HomeWidgetAnalysis {
    std::optional<QString> headline = {};
    QStringList bullets = {};

    [[nodiscard]] static HomeWidgetAnalysis fromJson(const nlohmann::ordered_json& json);
};

// A suggested next action; every key is a strict text.
struct SuggestedAction {
    QString title = {};
    std::optional<QString> description = {};
    PreviewTone tone = PreviewTone::neutral;
    QString actionLabel = QStringLiteral("Open");
    // The in-app route the action opens.
    QString route = {};

    [[nodiscard]] static SuggestedAction fromJson(const nlohmann::ordered_json& json);
    // "title", "description" when present, "tone", "actionLabel", "route".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// The play bar of an audio summary. Strict: "digestId" and "title" texts, "audioReady" a flag,
// "durationMs" a number (not kept).
struct HomeWidgetPlaybar {
    QString digestId = {};
    QString title = QStringLiteral("Audio summary");
    bool audioReady = false;

    [[nodiscard]] static HomeWidgetPlaybar fromJson(const nlohmann::ordered_json& json);
};

namespace HomeWidgetPreview {
// Each is read anew from the metadata on every call and throws JsonReadError for a malformed
// value. A key holding a value of another kind than stated reads as absent (or empty).
// "previewVisual" when it is a map.
[[nodiscard]] std::optional<HomeWidgetPreviewVisual> previewVisual(const HomeWidget& card);
[[nodiscard]] std::optional<HomeWidgetPreviewVisual>
previewVisual(const nlohmann::ordered_json& metadata);
// "analysis" when it is a map.
[[nodiscard]] std::optional<HomeWidgetAnalysis> analysis(const HomeWidget& card);
// The map elements of "suggestedActions" when it is a list, in order; one malformed action
// fails the whole list.
[[nodiscard]] QList<SuggestedAction> suggestedActions(const HomeWidget& card);
// "playbar" when it is a map.
[[nodiscard]] std::optional<HomeWidgetPlaybar> playbar(const HomeWidget& card);
} // namespace HomeWidgetPreview

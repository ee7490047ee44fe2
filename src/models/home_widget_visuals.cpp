#include "models/home_widget_visuals.h"

#include "models/home_widget.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

using Json = nlohmann::ordered_json;

namespace {

constexpr std::array<const char*, 6> kVisualKindNames{"sparkline", "multiLine", "donut",
                                                      "bars",      "stream",    "statGrid"};

QString visualKeyAt(const char* key, std::size_t index)
{
    return QString::fromUtf8(key) + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// The value under key when it is a list, else null.
const Json* visualListUnder(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    return value && value->is_array() ? value : nullptr;
}

// Every element must be a number; each becomes a real number.
QList<double> visualNumbers(const Json& list, const char* key)
{
    QList<double> numbers;
    numbers.reserve(qsizetype(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& element = list[i];
        if (!element.is_number()) {
            throw JsonReadError(JsonReadError::Kind::Type, visualKeyAt(key, i),
                                QStringLiteral("expected a number, got ") +
                                    JsonRead::typeName(element));
        }
        numbers.append(element.get<double>());
    }
    return numbers;
}

// Tested list whose every element must be text; absent when the value is not a list.
std::optional<QStringList> visualTextList(const Json& json, const char* key)
{
    const Json* list = visualListUnder(json, key);
    if (!list) {
        return std::nullopt;
    }
    QStringList texts;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& element = (*list)[i];
        if (!element.is_string()) {
            throw JsonReadError(JsonReadError::Kind::Type, visualKeyAt(key, i),
                                QStringLiteral("expected text, got ") +
                                    JsonRead::typeName(element));
        }
        texts.append(QString::fromStdString(element.get<std::string>()));
    }
    return texts;
}

// Tested: any value as its text form, missing, null or nested too deep the empty text.
QString visualValueText(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    return value ? JsonRead::boundedTextForm(*value).value_or(QString()) : QString();
}

template <class T> QList<T> visualRecords(const Json& json, const char* key)
{
    QList<T> records;
    JsonRead::forEachObject(json, key,
                            [&](const Json& element) { records.append(T::fromJson(element)); });
    return records;
}

Json visualTexts(const QStringList& texts)
{
    return JsonWrite::textList(texts);
}

Json visualTone(PreviewTone tone)
{
    return JsonWrite::text(PreviewNames::name(tone));
}

PreviewTone visualToneOf(const Json& json)
{
    return PreviewNames::toneFromName(JsonRead::optionalText(json, "tone"));
}

} // namespace

namespace WidgetVisualNames {

WidgetVisualKind kindFromName(const std::optional<QString>& name)
{
    if (name) {
        for (std::size_t i = 0; i < kVisualKindNames.size(); ++i) {
            if (*name == QLatin1String(kVisualKindNames[i])) {
                return WidgetVisualKind(i);
            }
        }
    }
    return WidgetVisualKind::sparkline;
}

QString name(WidgetVisualKind kind)
{
    return QLatin1String(kVisualKindNames.at(std::size_t(kind)));
}

QString textForm(WidgetVisualKind kind)
{
    return QStringLiteral("WidgetVisualKind.") + name(kind);
}

} // namespace WidgetVisualNames

HomeWidgetMultiSeries HomeWidgetMultiSeries::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    HomeWidgetMultiSeries line;
    line.label = JsonRead::requiredText(json, "label");
    const Json* points = JsonRead::find(json, "points");
    if (!points || !points->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("points"),
                            points ? QStringLiteral("expected a list, got ") +
                                         JsonRead::typeName(*points)
                                   : QStringLiteral("required list is missing"));
    }
    line.points = visualNumbers(*points, "points");
    return line;
}

Json HomeWidgetMultiSeries::toJson() const
{
    Json json = Json::object();
    json["label"] = JsonWrite::text(label);
    Json list = Json::array();
    for (const double point : points) {
        list.push_back(point);
    }
    json["points"] = std::move(list);
    return json;
}

HomeWidgetStat HomeWidgetStat::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    HomeWidgetStat stat;
    stat.label = JsonRead::strictText(json, "label");
    stat.value = visualValueText(json, "value");
    stat.delta = JsonRead::optionalText(json, "delta");
    stat.tone = visualToneOf(json);
    return stat;
}

Json HomeWidgetStat::toJson() const
{
    Json json = Json::object();
    json["label"] = JsonWrite::text(label);
    json["value"] = JsonWrite::text(value);
    if (delta) {
        json["delta"] = JsonWrite::text(*delta);
    }
    json["tone"] = visualTone(tone);
    return json;
}

HomeWidgetStreamOverlayMetric HomeWidgetStreamOverlayMetric::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    HomeWidgetStreamOverlayMetric metric;
    metric.label = JsonRead::strictText(json, "label");
    metric.value = visualValueText(json, "value");
    metric.tone = visualToneOf(json);
    return metric;
}

Json HomeWidgetStreamOverlayMetric::toJson() const
{
    Json json = Json::object();
    json["label"] = JsonWrite::text(label);
    json["value"] = JsonWrite::text(value);
    json["tone"] = visualTone(tone);
    return json;
}

HomeWidgetPreviewVisual HomeWidgetPreviewVisual::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    HomeWidgetPreviewVisual visual;
    visual.kind = WidgetVisualNames::kindFromName(JsonRead::optionalText(json, "kind"));
    if (const Json* series = visualListUnder(json, "series")) {
        visual.series = visualNumbers(*series, "series");
    }
    visual.multiSeries = visualRecords<HomeWidgetMultiSeries>(json, "multiSeries");
    visual.xAxisLabels = visualTextList(json, "xAxisLabels");
    visual.labels = visualTextList(json, "labels");
    if (visualListUnder(json, "valueLabels")) {
        visual.valueLabels = JsonRead::textFormList(json, "valueLabels");
    }
    visual.tone = visualToneOf(json);
    visual.embedUrl = JsonRead::optionalText(json, "embedUrl");
    visual.posterUrl = JsonRead::optionalText(json, "posterUrl");
    visual.caption = JsonRead::optionalText(json, "caption");
    visual.overlayMetrics = visualRecords<HomeWidgetStreamOverlayMetric>(json, "overlayMetrics");
    visual.stats = visualRecords<HomeWidgetStat>(json, "stats");
    return visual;
}

Json HomeWidgetPreviewVisual::toJson() const
{
    Json json = Json::object();
    json["kind"] = JsonWrite::text(WidgetVisualNames::name(kind));
    if (!series.isEmpty()) {
        Json list = Json::array();
        for (const double value : series) {
            list.push_back(value);
        }
        json["series"] = std::move(list);
    }
    if (!multiSeries.isEmpty()) {
        Json list = Json::array();
        for (const auto& line : multiSeries) {
            list.push_back(line.toJson());
        }
        json["multiSeries"] = std::move(list);
    }
    if (xAxisLabels) {
        json["xAxisLabels"] = visualTexts(*xAxisLabels);
    }
    if (labels) {
        json["labels"] = visualTexts(*labels);
    }
    if (valueLabels) {
        json["valueLabels"] = visualTexts(*valueLabels);
    }
    json["tone"] = visualTone(tone);
    if (embedUrl) {
        json["embedUrl"] = JsonWrite::text(*embedUrl);
    }
    if (posterUrl) {
        json["posterUrl"] = JsonWrite::text(*posterUrl);
    }
    if (caption) {
        json["caption"] = JsonWrite::text(*caption);
    }
    if (!overlayMetrics.isEmpty()) {
        Json list = Json::array();
        for (const auto& metric : overlayMetrics) {
            list.push_back(metric.toJson());
        }
        json["overlayMetrics"] = std::move(list);
    }
    if (!stats.isEmpty()) {
        Json list = Json::array();
        for (const auto& stat : stats) {
            list.push_back(stat.toJson());
        }
        json["stats"] = std::move(list);
    }
    return json;
}

HomeWidgetAnalysis HomeWidgetAnalysis::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    HomeWidgetAnalysis analysis;
    analysis.headline = JsonRead::optionalText(json, "headline");
    analysis.bullets = JsonRead::textElements(json, "bullets");
    (void)JsonRead::optionalText(json, "source");
    (void)JsonRead::optionalText(json, "generatedAt");
    return analysis;
}

SuggestedAction SuggestedAction::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    SuggestedAction action;
    action.title = JsonRead::strictText(json, "title");
    action.description = JsonRead::optionalText(json, "description");
    action.tone = visualToneOf(json);
    action.actionLabel = JsonRead::strictText(json, "actionLabel", QStringLiteral("Open"));
    action.route = JsonRead::strictText(json, "route");
    return action;
}

Json SuggestedAction::toJson() const
{
    Json json = Json::object();
    json["title"] = JsonWrite::text(title);
    if (description) {
        json["description"] = JsonWrite::text(*description);
    }
    json["tone"] = visualTone(tone);
    json["actionLabel"] = JsonWrite::text(actionLabel);
    json["route"] = JsonWrite::text(route);
    return json;
}

HomeWidgetPlaybar HomeWidgetPlaybar::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    HomeWidgetPlaybar bar;
    bar.digestId = JsonRead::strictText(json, "digestId");
    bar.title = JsonRead::strictText(json, "title", QStringLiteral("Audio summary"));
    bar.audioReady = JsonRead::strictFlag(json, "audioReady");
    (void)JsonRead::optionalNumber(json, "durationMs");
    return bar;
}

namespace HomeWidgetPreview {

std::optional<HomeWidgetPreviewVisual> previewVisual(const HomeWidget& card)
{
    return previewVisual(card.metadata());
}

std::optional<HomeWidgetPreviewVisual> previewVisual(const Json& metadata)
{
    const Json* value = JsonRead::lenientObject(metadata, "previewVisual");
    if (!value) {
        return std::nullopt;
    }
    std::optional<HomeWidgetPreviewVisual> visual;
    JsonRead::readNested("previewVisual",
                         [&] { visual.emplace(HomeWidgetPreviewVisual::fromJson(*value)); });
    return visual;
}

std::optional<HomeWidgetAnalysis> analysis(const HomeWidget& card)
{
    const Json* value = JsonRead::lenientObject(card.metadata(), "analysis");
    if (!value) {
        return std::nullopt;
    }
    std::optional<HomeWidgetAnalysis> read;
    JsonRead::readNested("analysis", [&] { read.emplace(HomeWidgetAnalysis::fromJson(*value)); });
    return read;
}

QList<SuggestedAction> suggestedActions(const HomeWidget& card)
{
    return visualRecords<SuggestedAction>(card.metadata(), "suggestedActions");
}

std::optional<HomeWidgetPlaybar> playbar(const HomeWidget& card)
{
    const Json* value = JsonRead::lenientObject(card.metadata(), "playbar");
    if (!value) {
        return std::nullopt;
    }
    std::optional<HomeWidgetPlaybar> read;
    JsonRead::readNested("playbar", [&] { read.emplace(HomeWidgetPlaybar::fromJson(*value)); });
    return read;
}

} // namespace HomeWidgetPreview

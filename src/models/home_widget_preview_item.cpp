#include "models/home_widget_preview_item.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

using Json = nlohmann::ordered_json;

namespace {

constexpr std::array<const char*, 5> kPreviewToneNames{"neutral", "warning", "critical", "success",
                                                       "info"};
constexpr std::array<const char*, 5> kPreviewTrailingNames{"badge", "time", "count", "status",
                                                           "delta"};

template <typename E, std::size_t N>
E previewEnumFromName(const std::optional<QString>& name, const std::array<const char*, N>& names)
{
    if (name) {
        for (std::size_t i = 0; i < N; ++i) {
            if (*name == QLatin1String(names[i])) {
                return static_cast<E>(i);
            }
        }
    }
    return static_cast<E>(0);
}

std::shared_ptr<const Json> previewCopy(const Json& value)
{
    JsonRead::requireWithinDepth(value, "");
    return std::make_shared<const Json>(value);
}

} // namespace

namespace PreviewNames {

PreviewTone toneFromName(const std::optional<QString>& name)
{
    return previewEnumFromName<PreviewTone>(name, kPreviewToneNames);
}

PreviewTrailingKind trailingKindFromName(const std::optional<QString>& name)
{
    return previewEnumFromName<PreviewTrailingKind>(name, kPreviewTrailingNames);
}

QString name(PreviewTone tone)
{
    return QLatin1String(kPreviewToneNames.at(static_cast<std::size_t>(tone)));
}

QString name(PreviewTrailingKind kind)
{
    return QLatin1String(kPreviewTrailingNames.at(static_cast<std::size_t>(kind)));
}

QString textForm(PreviewTone tone)
{
    return QStringLiteral("PreviewTone.") + name(tone);
}

QString textForm(PreviewTrailingKind kind)
{
    return QStringLiteral("PreviewTrailingKind.") + name(kind);
}

} // namespace PreviewNames

PreviewItemTrailing PreviewItemTrailing::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    PreviewItemTrailing trailing;
    trailing.kind = PreviewNames::trailingKindFromName(JsonRead::optionalText(json, "kind"));
    if (const auto it = json.find("value"); it != json.end()) {
        trailing.value = previewCopy(*it);
    }
    trailing.tone = PreviewNames::toneFromName(JsonRead::optionalText(json, "tone"));
    return trailing;
}

Json PreviewItemTrailing::toJson() const
{
    Json json = Json::object();
    json["kind"] = PreviewNames::name(kind).toStdString();
    json["value"] = value ? *value : Json();
    json["tone"] = PreviewNames::name(tone).toStdString();
    return json;
}

WidgetItemMarker WidgetItemMarker::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {PreviewNames::toneFromName(JsonRead::optionalText(json, "tone"))};
}

Json WidgetItemMarker::toJson() const
{
    return Json{{"tone", PreviewNames::name(tone).toStdString()}};
}

WidgetDetailRow WidgetDetailRow::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WidgetDetailRow row;
    row.icon = JsonRead::optionalText(json, "icon");
    if (const auto* marker = JsonRead::lenientObject(json, "marker")) {
        row.marker = WidgetItemMarker::fromJson(*marker);
    }
    row.title = JsonRead::strictText(json, "title");
    row.subtitle = JsonRead::optionalText(json, "subtitle");
    return row;
}

Json WidgetDetailRow::toJson() const
{
    Json json = Json::object();
    if (icon) {
        json["icon"] = icon->toStdString();
    }
    if (marker) {
        json["marker"] = marker->toJson();
    }
    json["title"] = title.toStdString();
    if (subtitle) {
        json["subtitle"] = subtitle->toStdString();
    }
    return json;
}

std::shared_ptr<const WidgetDetailBlock> WidgetDetailBlock::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    const auto kind = JsonRead::optionalText(json, "kind");
    if (kind == QLatin1String("text")) {
        const auto value = JsonRead::lenientText(json, "value");
        if (!value) {
            return nullptr;
        }
        return std::make_shared<TextDetailBlock>(JsonRead::optionalText(json, "label"), *value);
    }
    if (kind == QLatin1String("meter")) {
        const Json* value = JsonRead::find(json, "value");
        const auto label = JsonRead::lenientText(json, "label");
        if (!value || !value->is_number() || !label) {
            return nullptr;
        }
        return std::make_shared<MeterDetailBlock>(
            *label, value->get<double>(),
            PreviewNames::toneFromName(JsonRead::optionalText(json, "tone")));
    }
    if (kind == QLatin1String("rows")) {
        const Json* items = JsonRead::find(json, "items");
        if (!items || !items->is_array()) {
            return nullptr;
        }
        QList<WidgetDetailRow> rows;
        for (const Json& element : *items) {
            if (element.is_object()) {
                rows.append(WidgetDetailRow::fromJson(element));
            }
        }
        return std::make_shared<RowsDetailBlock>(std::move(rows));
    }
    return nullptr;
}

TextDetailBlock::TextDetailBlock(std::optional<QString> label, QString value)
    : m_label(std::move(label))
    , m_value(std::move(value))
{
}

Json TextDetailBlock::toJson() const
{
    Json json = Json::object();
    json["kind"] = "text";
    if (m_label) {
        json["label"] = m_label->toStdString();
    }
    json["value"] = m_value.toStdString();
    return json;
}

MeterDetailBlock::MeterDetailBlock(QString label, double value, PreviewTone tone)
    : m_label(std::move(label))
    , m_value(value)
    , m_tone(tone)
{
}

Json MeterDetailBlock::toJson() const
{
    Json json = Json::object();
    json["kind"] = "meter";
    json["label"] = m_label.toStdString();
    json["value"] = m_value;
    json["tone"] = PreviewNames::name(m_tone).toStdString();
    return json;
}

RowsDetailBlock::RowsDetailBlock(QList<WidgetDetailRow> items)
    : m_items(std::move(items))
{
}

Json RowsDetailBlock::toJson() const
{
    Json rows = Json::array();
    for (const WidgetDetailRow& row : m_items) {
        rows.push_back(row.toJson());
    }
    Json json = Json::object();
    json["kind"] = "rows";
    json["items"] = std::move(rows);
    return json;
}

WidgetItemExpansion WidgetItemExpansion::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WidgetItemExpansion expansion;
    const Json* blocks = JsonRead::find(json, "blocks");
    if (!blocks || !blocks->is_array()) {
        return expansion;
    }
    for (const Json& element : *blocks) {
        if (!element.is_object()) {
            continue;
        }
        if (auto block = WidgetDetailBlock::fromJson(element)) {
            expansion.blocks.append(std::move(block));
        }
    }
    return expansion;
}

Json WidgetItemExpansion::toJson() const
{
    Json list = Json::array();
    for (const auto& block : blocks) {
        list.push_back(block->toJson());
    }
    return Json{{"blocks", std::move(list)}};
}

HomeWidgetPreviewItem::HomeWidgetPreviewItem(Fields fields)
    : m_f(std::move(fields))
{
}

HomeWidgetPreviewItem HomeWidgetPreviewItem::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    Fields fields;
    fields.id = JsonRead::requiredText(json, "id");
    fields.title = JsonRead::requiredText(json, "title");
    fields.subtitle = JsonRead::optionalText(json, "subtitle");
    if (const Json* trailing = JsonRead::strictObject(json, "trailing")) {
        JsonRead::readNested("trailing",
                             [&] { fields.trailing = PreviewItemTrailing::fromJson(*trailing); });
    }
    if (const Json* marker = JsonRead::lenientObject(json, "marker")) {
        JsonRead::readNested("marker",
                             [&] { fields.marker = WidgetItemMarker::fromJson(*marker); });
    }
    fields.icon = JsonRead::optionalText(json, "icon");
    fields.accent = JsonRead::optionalText(json, "accent");
    fields.route = JsonRead::optionalText(json, "route");
    if (const Json* expansion = JsonRead::lenientObject(json, "expansion")) {
        JsonRead::readNested("expansion",
                             [&] { fields.expansion = WidgetItemExpansion::fromJson(*expansion); });
    }
    if (const Json* meta = JsonRead::strictObject(json, "meta")) {
        fields.meta = previewCopy(*meta);
    }
    return HomeWidgetPreviewItem(std::move(fields));
}

Json HomeWidgetPreviewItem::toJson() const
{
    Json json = Json::object();
    json["id"] = m_f.id.toStdString();
    json["title"] = m_f.title.toStdString();
    if (m_f.subtitle) {
        json["subtitle"] = m_f.subtitle->toStdString();
    }
    if (m_f.trailing) {
        json["trailing"] = m_f.trailing->toJson();
    }
    if (m_f.marker) {
        json["marker"] = m_f.marker->toJson();
    }
    if (m_f.icon) {
        json["icon"] = m_f.icon->toStdString();
    }
    if (m_f.accent) {
        json["accent"] = m_f.accent->toStdString();
    }
    if (m_f.route) {
        json["route"] = m_f.route->toStdString();
    }
    if (m_f.expansion) {
        json["expansion"] = m_f.expansion->toJson();
    }
    if (m_f.meta) {
        json["meta"] = *m_f.meta;
    }
    return json;
}

#include "models/widget_spec.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

constexpr std::array<const char*, 3> kSizeNames{"small", "medium", "large"};

// The text form of any value, "" when absent or nested too deep to be written.
QString textFormOf(const nlohmann::ordered_json& json, const char* key)
{
    const auto* value = JsonRead::find(json, key);
    return value ? JsonRead::boundedTextForm(*value).value_or(QString()) : QString();
}

// The whole part of a number; none for anything else or a number beyond qint64.
std::optional<qint64> wholePartOf(const nlohmann::ordered_json& json, const char* key)
{
    const auto* value = JsonRead::find(json, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    try {
        return JsonRead::truncatedNumber(json, key);
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

} // namespace

WidgetProposalDisposition widgetProposalDispositionFromWire(const std::optional<QString>& text)
{
    return text && text->toLower() == QLatin1String("update") ? WidgetProposalDisposition::update
                                                              : WidgetProposalDisposition::create;
}

QString enumText(WidgetProposalDisposition disposition)
{
    return disposition == WidgetProposalDisposition::update
               ? QStringLiteral("WidgetProposalDisposition.update")
               : QStringLiteral("WidgetProposalDisposition.create");
}

std::optional<WidgetSize> widgetSizeFromWire(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    const QString lower = text->toLower();
    for (std::size_t i = 0; i < kSizeNames.size(); ++i) {
        if (lower == QLatin1String(kSizeNames[i])) {
            return WidgetSize(i);
        }
    }
    return std::nullopt;
}

QString wireString(WidgetSize size)
{
    return QLatin1String(kSizeNames.at(std::size_t(size)));
}

QString enumText(WidgetSize size)
{
    return QLatin1String("WidgetSize.") + wireString(size);
}

WidgetSpec WidgetSpec::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    Fields fields;
    const auto shapeId = optionalText(json, "shapeId");
    if (shapeId && !shapeId->trimmed().isEmpty()) {
        fields.shapeId = *shapeId;
    }
    fields.subjectId = textFormOf(json, "subjectId");
    fields.synthesisFocus = textFormOf(json, "synthesisFocus");
    fields.actionPolicy = textFormOf(json, "actionPolicy");
    fields.size = widgetSizeFromWire(optionalText(json, "size"));
    fields.order = wholePartOf(json, "order");
    fields.updatesWidgetId = optionalText(json, "updatesWidgetId");
    return WidgetSpec(std::move(fields));
}

nlohmann::ordered_json WidgetSpec::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["shapeId"] = JsonWrite::text(m_f.shapeId);
    json["subjectId"] = JsonWrite::text(m_f.subjectId);
    json["synthesisFocus"] = JsonWrite::text(m_f.synthesisFocus);
    json["actionPolicy"] = JsonWrite::text(m_f.actionPolicy);
    if (m_f.size) {
        json["size"] = JsonWrite::text(wireString(*m_f.size));
    }
    if (m_f.order) {
        json["order"] = *m_f.order;
    }
    if (m_f.updatesWidgetId) {
        json["updatesWidgetId"] = JsonWrite::text(*m_f.updatesWidgetId);
    }
    return json;
}

WidgetSpec WidgetSpec::copyWith(std::optional<QString> synthesisFocus,
                                std::optional<QString> actionPolicy,
                                std::optional<WidgetSize> size) const
{
    Fields fields = m_f;
    if (synthesisFocus) {
        fields.synthesisFocus = std::move(*synthesisFocus);
    }
    if (actionPolicy) {
        fields.actionPolicy = std::move(*actionPolicy);
    }
    if (size) {
        fields.size = size;
    }
    return WidgetSpec(std::move(fields));
}

#include "models/dashboard_config.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

QString wireString(WidgetSizeOption size)
{
    switch (size) {
    case WidgetSizeOption::small:
        return QStringLiteral("small");
    case WidgetSizeOption::large:
        return QStringLiteral("large");
    case WidgetSizeOption::medium:
        break;
    }
    return QStringLiteral("medium");
}

WidgetSizeOption widgetSizeOptionFromWire(const std::optional<QString>& text)
{
    if (text == QLatin1String("small")) {
        return WidgetSizeOption::small;
    }
    if (text == QLatin1String("large")) {
        return WidgetSizeOption::large;
    }
    return WidgetSizeOption::medium;
}

QString wireString(DashboardViewMode mode)
{
    switch (mode) {
    case DashboardViewMode::briefing:
        return QStringLiteral("briefing");
    case DashboardViewMode::grid:
        return QStringLiteral("grid");
    case DashboardViewMode::list:
        break;
    }
    return QStringLiteral("list");
}

std::optional<DashboardViewMode> dashboardViewModeFromName(const QString& name)
{
    for (const auto mode :
         {DashboardViewMode::briefing, DashboardViewMode::grid, DashboardViewMode::list}) {
        if (name == wireString(mode)) {
            return mode;
        }
    }
    return std::nullopt;
}

QString wireString(CatalogGroup group)
{
    switch (group) {
    case CatalogGroup::operating:
        return QStringLiteral("operating");
    case CatalogGroup::watching:
        return QStringLiteral("watching");
    case CatalogGroup::available:
        return QStringLiteral("available");
    case CatalogGroup::general:
        break;
    }
    return QStringLiteral("general");
}

WidgetCustomization WidgetCustomization::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    Fields fields;
    fields.shapeId = JsonRead::requiredText(json, "shapeId");
    fields.size = widgetSizeOptionFromWire(JsonRead::lenientText(json, "size"));
    const std::optional<qint64> order = JsonRead::truncatedNumber(json, "order");
    if (!order) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("order"),
                            QStringLiteral("required number is missing"));
    }
    fields.order = *order;
    fields.hidden = JsonRead::strictFlag(json, "hidden");
    fields.sticky = JsonRead::strictFlag(json, "sticky");
    return WidgetCustomization(std::move(fields));
}

Json WidgetCustomization::toJson() const
{
    Json json = Json::object();
    json["shapeId"] = JsonWrite::text(m_f.shapeId);
    json["size"] = JsonWrite::text(wireString(m_f.size));
    json["order"] = m_f.order;
    json["hidden"] = m_f.hidden;
    if (m_f.sticky) {
        json["sticky"] = true;
    }
    return json;
}

WidgetCustomization WidgetCustomization::copyWith(std::optional<bool> hidden,
                                                  std::optional<qint64> order,
                                                  std::optional<WidgetSizeOption> size,
                                                  std::optional<bool> sticky) const
{
    Fields fields = m_f;
    if (hidden) {
        fields.hidden = *hidden;
    }
    if (order) {
        fields.order = *order;
    }
    if (size) {
        fields.size = *size;
    }
    if (sticky) {
        fields.sticky = *sticky;
    }
    return WidgetCustomization(std::move(fields));
}

bool operator==(const WidgetCustomization& a, const WidgetCustomization& b)
{
    return a.m_f.shapeId == b.m_f.shapeId && a.m_f.size == b.m_f.size &&
           a.m_f.order == b.m_f.order && a.m_f.hidden == b.m_f.hidden &&
           a.m_f.sticky == b.m_f.sticky;
}

DashboardConfig DashboardConfig::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    Fields fields;
    fields.seedLayoutId = JsonRead::requiredText(json, "seedLayoutId");
    fields.customizations = JsonRead::objectList<WidgetCustomization>(json, "customizations");
    fields.canEdit = JsonRead::trueOnlyFlag(json, "canEdit");
    return DashboardConfig(std::move(fields));
}

CatalogEntry CatalogEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    Fields fields;
    fields.shapeId = JsonRead::requiredText(json, "shapeId");
    fields.moduleId = JsonRead::optionalText(json, "moduleId");
    fields.title = JsonRead::strictText(json, "title", fields.shapeId);
    fields.group = JsonRead::tolerantEnum(json, "group",
                                          {{"operating", CatalogGroup::operating},
                                           {"watching", CatalogGroup::watching},
                                           {"available", CatalogGroup::available}},
                                          CatalogGroup::general);
    fields.matches = JsonRead::textFormList(json, "matches");
    fields.hasDataNow = JsonRead::strictFlag(json, "hasDataNow", true);
    (void)JsonRead::optionalFlag(json, "alreadyOnDashboard");
    return CatalogEntry(std::move(fields));
}

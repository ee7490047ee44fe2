#include "models/home_widget_preview_item.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

HomeWidgetPreviewItem::HomeWidgetPreviewItem(Fields fields)
    : m_f(std::move(fields))
{
}

HomeWidgetPreviewItem HomeWidgetPreviewItem::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    return HomeWidgetPreviewItem({
        .id = JsonRead::requiredText(json, "id"),
        .title = JsonRead::requiredText(json, "title"),
        .subtitle = JsonRead::optionalText(json, "subtitle"),
    });
}

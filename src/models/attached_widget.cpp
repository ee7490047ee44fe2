#include "models/attached_widget.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AttachedWidget AttachedWidget::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    AttachedWidget widget;
    widget.subjectId = JsonRead::optionalText(json, "subjectId");
    widget.subjectName = JsonRead::optionalText(json, "subjectName");
    widget.subjectCreated = JsonRead::optionalFlag(json, "subjectCreated");
    widget.widgetInstanceId = JsonRead::optionalText(json, "widgetInstanceId");
    widget.shapeId = JsonRead::optionalText(json, "shapeId");
    widget.outcome = JsonRead::strictText(json, "outcome", QStringLiteral("created"));
    return widget;
}

bool AttachedWidget::isNew() const
{
    return outcome == QLatin1String("created") || outcome == QLatin1String("attached") ||
           outcome == QLatin1String("cloned");
}

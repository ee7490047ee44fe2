#include "models/home_widget.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

HomeWidget::HomeWidget(Fields fields)
    : m_f(std::move(fields))
{
}

HomeWidget HomeWidget::fromModuleData(const QString& moduleId, const nlohmann::ordered_json& data)
{
    Fields fields;
    fields.id = moduleId;
    const auto title = data.is_object() ? JsonRead::lenientText(data, "title") : std::nullopt;
    fields.title = title && !title->trimmed().isEmpty() ? *title : moduleId;
    if (data.is_object()) {
        fields.summary = JsonRead::lenientText(data, "summary").value_or(QString());
        fields.actionRoute = JsonRead::lenientText(data, "actionRoute");
        if (const auto* metadata = JsonRead::lenientObject(data, "metadata")) {
            fields.metadata = std::make_shared<const nlohmann::ordered_json>(*metadata);
        }
    }
    return HomeWidget(std::move(fields));
}

const nlohmann::ordered_json& HomeWidget::metadata() const
{
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    return m_f.metadata ? *m_f.metadata : empty;
}

std::optional<QString> HomeWidget::metadataShapeId() const
{
    auto shapeId = JsonRead::lenientText(metadata(), "shapeId");
    if (!shapeId || shapeId->isEmpty()) {
        return std::nullopt;
    }
    return shapeId;
}

bool HomeWidget::supportsResync() const
{
    return JsonRead::trueOnlyFlag(metadata(), "supportsResync");
}

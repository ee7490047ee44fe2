#include "models/home_widget.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

QString widgetTypeName(WidgetType type)
{
    return type == WidgetType::alert ? QStringLiteral("alert") : QStringLiteral("info");
}

QString widgetPriorityName(WidgetPriority priority)
{
    switch (priority) {
    case WidgetPriority::low:
        return QStringLiteral("low");
    case WidgetPriority::medium:
        return QStringLiteral("medium");
    case WidgetPriority::high:
        return QStringLiteral("high");
    }
    return QStringLiteral("medium");
}

HomeWidget::HomeWidget(Fields fields)
    : m_f(std::move(fields))
{
}

const nlohmann::ordered_json& HomeWidget::metadata() const
{
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    return m_f.metadata && m_f.metadata->is_object() ? *m_f.metadata : empty;
}

std::optional<QString> HomeWidget::metadataShapeId() const
{
    auto shapeId = JsonRead::lenientText(metadata(), "shapeId");
    if (!shapeId || shapeId->isEmpty()) {
        return std::nullopt;
    }
    return shapeId;
}

std::optional<QString> HomeWidget::drillLayoutId() const
{
    const auto* target = JsonRead::lenientObject(metadata(), "drillTarget");
    if (!target) {
        return std::nullopt;
    }
    auto layoutId = JsonRead::lenientText(*target, "layoutId");
    if (!layoutId || layoutId->isEmpty()) {
        return std::nullopt;
    }
    return layoutId;
}

bool HomeWidget::supportsResync() const
{
    return JsonRead::trueOnlyFlag(metadata(), "supportsResync");
}

HomeWidget HomeWidget::collectedCopy(bool fresh) const
{
    Fields copy = m_f;
    copy.action = {};
    copy.dismissedAt.reset();
    copy.isFresh = fresh;
    return HomeWidget(std::move(copy));
}

nlohmann::ordered_json HomeWidget::toJson() const
{
    using JsonWrite::text;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = m_f.id.toStdString();
    json["type"] = widgetTypeName(m_f.type).toStdString();
    json["priority"] = widgetPriorityName(m_f.priority).toStdString();
    json["title"] = m_f.title.toStdString();
    json["subtitle"] = text(m_f.subtitle);
    json["description"] = text(m_f.description);
    json["icon"] = static_cast<std::uint32_t>(m_f.icon);
    json["color"] = m_f.color;
    json["actionLabel"] = text(m_f.actionLabel);
    json["actionRoute"] = text(m_f.actionRoute);
    json["action"] = nullptr;
    json["isDismissible"] = m_f.isDismissible;
    json["createdAt"] = m_f.createdAt.toIso8601().toStdString();
    json["dismissedAt"] = nullptr;
    json["metadata"] = m_f.metadata ? *m_f.metadata : nlohmann::ordered_json();
    json["isFresh"] = m_f.isFresh;
    return json;
}

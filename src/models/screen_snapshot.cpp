#include "models/screen_snapshot.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

QString wireText(ScreenIntent value)
{
    return value == ScreenIntent::EditGoalRestructure ? QStringLiteral("edit_goal_restructure")
                                                      : QStringLiteral("add_goal");
}

std::optional<ScreenIntent> screenIntentFromWire(const QString& text)
{
    if (text == u"add_goal") {
        return ScreenIntent::AddGoal;
    }
    if (text == u"edit_goal_restructure") {
        return ScreenIntent::EditGoalRestructure;
    }
    return std::nullopt;
}

QString enumText(ScreenIntent value)
{
    return value == ScreenIntent::EditGoalRestructure
               ? QStringLiteral("ScreenIntent.editGoalRestructure")
               : QStringLiteral("ScreenIntent.addGoal");
}

ScreenSnapshot ScreenSnapshot::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    const QString source = strictText(json, "source", QStringLiteral("dashboard"));
    const QString capturedAt = strictText(json, "capturedAt");

    QList<ScreenSnapshotModule> modules;
    const Json* list = find(json, "modules");
    if (list && list->is_array()) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& element = (*list)[i];
            if (!element.is_object()) {
                continue;
            }
            try {
                modules.append(ScreenSnapshotModule::fromJson(element));
            } catch (const JsonReadError& e) {
                throw e.nestedIn(QStringLiteral("modules[%1]").arg(i));
            }
        }
    }

    const std::optional<QString> intentText = optionalText(json, "intent");
    return ScreenSnapshot({
        .source = source,
        .capturedAt = capturedAt,
        .modules = std::move(modules),
        .intent = intentText ? screenIntentFromWire(*intentText) : std::nullopt,
        .targetEntityId = optionalText(json, "targetEntityId"),
    });
}

nlohmann::ordered_json ScreenSnapshot::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["source"] = JsonWrite::text(m_f.source);
    json["capturedAt"] = JsonWrite::text(m_f.capturedAt);
    auto modules = nlohmann::ordered_json::array();
    for (const ScreenSnapshotModule& module : m_f.modules) {
        modules.push_back(module.toJson());
    }
    json["modules"] = std::move(modules);
    if (m_f.intent) {
        json["intent"] = JsonWrite::text(wireText(*m_f.intent));
    }
    if (m_f.targetEntityId) {
        json["targetEntityId"] = JsonWrite::text(m_f.targetEntityId);
    }
    return json;
}

#pragma once

#include "models/json_object.h"
#include "models/thinking_round.h"
#include "models/thinking_step.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Reasoning rounds, steps and progress sources written as JSON text, for the reasoning tests.
namespace ReasoningFixtures {

inline ThinkingStep step(const char* json)
{
    return ThinkingStep::fromJson(nlohmann::ordered_json::parse(json));
}

inline ThinkingRound round(qint64 index, std::optional<QString> reasoning,
                           QList<ThinkingStep> steps = {})
{
    return ThinkingRound(
        {.index = index, .reasoning = std::move(reasoning), .steps = std::move(steps)});
}

// The objects of a JSON array, in order.
inline QList<JsonObject> sources(const char* jsonArray)
{
    QList<JsonObject> list;
    for (const nlohmann::ordered_json& entry : nlohmann::ordered_json::parse(jsonArray)) {
        list.append(JsonObject(entry));
    }
    return list;
}

} // namespace ReasoningFixtures

#include "models/own_workspace.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

OwnWorkspace::OwnWorkspace(bool onboardingComplete, std::optional<QString> onboardingStep)
    : m_onboardingComplete(onboardingComplete)
    , m_onboardingStep(std::move(onboardingStep))
{
}

OwnWorkspace OwnWorkspace::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    const bool complete = JsonRead::strictFlag(json, "onboardingComplete", false);
    return OwnWorkspace(complete, JsonRead::optionalText(json, "onboardingStep"));
}

nlohmann::ordered_json OwnWorkspace::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["onboardingComplete"] = m_onboardingComplete;
    json["onboardingStep"] = JsonWrite::text(m_onboardingStep);
    return json;
}

#include "models/onboarding_config.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// A JSON integer that fits an int; 2.0 is a type error, a larger value a format error.
int configInt(const Json& json, const char* key)
{
    const qint64 value = JsonRead::strictInt(json, key, 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw JsonReadError(JsonReadError::Kind::Format, QLatin1String(key),
                            QStringLiteral("out of range"));
    }
    return int(value);
}

} // namespace

OnboardingSubstep OnboardingSubstep::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    OnboardingSubstep substep;
    substep.id = strictText(json, "id");
    substep.parentStepId = strictText(json, "parentStepId");
    substep.order = configInt(json, "order");
    substep.title = strictText(json, "title");
    substep.description = optionalText(json, "description");
    return substep;
}

Json OnboardingSubstep::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonWrite::text(id);
    json["parentStepId"] = JsonWrite::text(parentStepId);
    json["order"] = order;
    json["title"] = JsonWrite::text(title);
    json["description"] = JsonWrite::text(description);
    return json;
}

OnboardingStep OnboardingStep::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    OnboardingStep step;
    step.id = strictText(json, "id");
    step.order = configInt(json, "order");
    step.title = strictText(json, "title");
    step.description = optionalText(json, "description");
    step.icon = optionalText(json, "icon");
    step.type = OnboardingEnums::stepTypeFromJson(optionalText(json, "type"));
    step.dependsOn = textList(json, "dependsOn");
    step.requiresUserInput = strictFlag(json, "requiresUserInput");
    step.canSkip = strictFlag(json, "canSkip");
    step.hasSubsteps = strictFlag(json, "hasSubsteps");
    step.substeps = objectList<OnboardingSubstep>(json, "substeps");
    return step;
}

Json OnboardingStep::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonWrite::text(id);
    json["order"] = order;
    json["title"] = JsonWrite::text(title);
    json["description"] = JsonWrite::text(description);
    json["icon"] = JsonWrite::text(icon);
    json["type"] = JsonWrite::text(OnboardingEnums::toJson(type));
    json["dependsOn"] = JsonWrite::textList(dependsOn);
    json["requiresUserInput"] = requiresUserInput;
    json["canSkip"] = canSkip;
    json["hasSubsteps"] = hasSubsteps;
    Json list = Json::array();
    for (const OnboardingSubstep& substep : substeps) {
        list.push_back(substep.toJson());
    }
    json["substeps"] = std::move(list);
    return json;
}

std::optional<OnboardingStep> OnboardingConfig::getStepById(const QString& id) const
{
    for (const OnboardingStep& step : steps) {
        if (step.id == id) {
            return step;
        }
    }
    return std::nullopt;
}

QList<OnboardingStep> OnboardingConfig::sortedSteps() const
{
    QList<OnboardingStep> sorted = steps;
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const OnboardingStep& a, const OnboardingStep& b) { return a.order < b.order; });
    return sorted;
}

OnboardingConfig OnboardingConfig::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    OnboardingConfig config;
    config.version = strictText(json, "version", QStringLiteral("1.0.0"));
    config.steps = objectList<OnboardingStep>(json, "steps");
    return config;
}

Json OnboardingConfig::toJson() const
{
    Json json = Json::object();
    json["version"] = JsonWrite::text(version);
    Json list = Json::array();
    for (const OnboardingStep& step : steps) {
        list.push_back(step.toJson());
    }
    json["steps"] = std::move(list);
    return json;
}

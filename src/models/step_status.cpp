#include "models/step_status.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

std::optional<Timestamp> onboardingTimeFromJson(const Json& json, const char* key)
{
    if (!JsonRead::optionalText(json, key)) {
        return std::nullopt;
    }
    return JsonRead::lenientTime(json, key);
}

const Json& onboardingPayloadOf(const Json& json)
{
    JsonRead::requireObject(json);
    const auto data = json.find("data");
    if (data == json.end() || data->is_null()) {
        return json;
    }
    if (!data->is_object()) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data"),
                            QStringLiteral("expected an object"));
    }
    return *data;
}

StepStatus StepStatus::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    StepStatus step;
    step.status = OnboardingEnums::stepStateFromJson(optionalText(json, "status"));
    step.message = optionalText(json, "message");
    step.error = optionalText(json, "error");
    step.startedAt = onboardingTimeFromJson(json, "startedAt");
    step.completedAt = onboardingTimeFromJson(json, "completedAt");
    return step;
}

Json StepStatus::toJson() const
{
    Json json = Json::object();
    json["status"] = JsonWrite::text(OnboardingEnums::toJson(status));
    json["message"] = JsonWrite::text(message);
    json["error"] = JsonWrite::text(error);
    json["startedAt"] = JsonWrite::time(startedAt);
    json["completedAt"] = JsonWrite::time(completedAt);
    return json;
}

#include "models/cancel_prerequisite_event_v1.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json CancelPrerequisiteEventV1::toJson() const
{
    return baseJson();
}

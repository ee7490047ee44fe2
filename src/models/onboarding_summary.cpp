#include "models/onboarding_summary.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

OnboardingSummary::OnboardingSummary(std::shared_ptr<const nlohmann::ordered_json> json)
    : m_json(json
                 ? std::move(json)
                 : std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::object()))
{
}

OnboardingSummary OnboardingSummary::fromJson(const nlohmann::ordered_json& json)
{
    if (!json.is_object() || !JsonRead::nestsWithin(json)) {
        return OnboardingSummary(nullptr);
    }
    return OnboardingSummary(std::make_shared<const nlohmann::ordered_json>(json));
}

#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>

// The onboarding summary, passed on as the service sent it.
class OnboardingSummary final {
public:
    explicit OnboardingSummary(std::shared_ptr<const nlohmann::ordered_json> json);

    // Always an object.
    [[nodiscard]] const nlohmann::ordered_json& json() const { return *m_json; }
    // The payload object; anything nested deeper than the shared reading limit reads as {}.
    [[nodiscard]] static OnboardingSummary fromJson(const nlohmann::ordered_json& json);

private:
    std::shared_ptr<const nlohmann::ordered_json> m_json;
};

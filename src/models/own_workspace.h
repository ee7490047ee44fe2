#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The onboarding state of the workspace the signed-in user operates.
class OwnWorkspace final {
public:
    explicit OwnWorkspace(bool onboardingComplete = false,
                          std::optional<QString> onboardingStep = std::nullopt);

    [[nodiscard]] static OwnWorkspace fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] bool onboardingComplete() const { return m_onboardingComplete; }
    // The current step's name as the service sends it.
    [[nodiscard]] const std::optional<QString>& onboardingStep() const { return m_onboardingStep; }

private:
    bool m_onboardingComplete;
    std::optional<QString> m_onboardingStep;
};

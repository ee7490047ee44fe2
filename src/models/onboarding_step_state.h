#pragma once

#include <QString>

#include <optional>

// The enumerations of the step-list onboarding. The values are declared in the order the pages
// rely on when they choose by position.
enum class OnboardingStepType { manual, automated };
enum class OnboardingState { notStarted, inProgress, completed, failed };
enum class OnboardingStepState { pending, inProgress, completed, failed, skipped };

// Wire forms: "MANUAL", "AUTOMATED"; "NOT_STARTED", "IN_PROGRESS", "COMPLETED", "FAILED";
// "PENDING", "IN_PROGRESS", "COMPLETED", "FAILED", "SKIPPED". The readers compare the text
// upper-cased; anything else, or no text, reads as the first value.
namespace OnboardingEnums {

[[nodiscard]] OnboardingStepType stepTypeFromJson(const std::optional<QString>& text);
[[nodiscard]] OnboardingState stateFromJson(const std::optional<QString>& text);
[[nodiscard]] OnboardingStepState stepStateFromJson(const std::optional<QString>& text);

[[nodiscard]] QString toJson(OnboardingStepType value);
[[nodiscard]] QString toJson(OnboardingState value);
[[nodiscard]] QString toJson(OnboardingStepState value);

// "OnboardingState.inProgress" and the like, for log lines.
[[nodiscard]] QString diagnosticName(OnboardingStepType value);
[[nodiscard]] QString diagnosticName(OnboardingState value);
[[nodiscard]] QString diagnosticName(OnboardingStepState value);

} // namespace OnboardingEnums

#pragma once

#include "models/onboarding_step_state.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The state of one sub-step, as the status lists it under a step's own key.
struct SubstepStatus {
    // The key the service listed the sub-step under.
    QString id;
    OnboardingStepState status = OnboardingStepState::pending;
    std::optional<QString> title;
    std::optional<QString> error;

    friend bool operator==(const SubstepStatus&, const SubstepStatus&) = default;
};

// The state of one step of the step-list onboarding. The default is pending with nothing else.
struct StepStatus {
    OnboardingStepState status = OnboardingStepState::pending;
    // A progress or result line from the service.
    std::optional<QString> message;
    // Why the step failed.
    std::optional<QString> error;
    std::optional<Timestamp> startedAt;
    std::optional<Timestamp> completedAt;
    // Filled only from the status's own sub-step maps.
    QList<SubstepStatus> substeps;

    // Completed or skipped.
    [[nodiscard]] bool isDone() const
    {
        return status == OnboardingStepState::completed || status == OnboardingStepState::skipped;
    }

    // Keys "status", "message", "error", "startedAt", "completedAt"; sub-steps are neither read
    // nor written here. A wrong type fails the read (JsonReadError).
    [[nodiscard]] static StepStatus fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    friend bool operator==(const StepStatus&, const StepStatus&) = default;
};

// A date of the onboarding records: text that does not parse reads as absent; a present value
// that is not text is a type error.
[[nodiscard]] std::optional<Timestamp> onboardingTimeFromJson(const nlohmann::ordered_json& json,
                                                              const char* key);
// The "data" object of a status or summary reply when it holds one, the object itself when
// "data" is missing or null; any other "data" value, or a value that is not an object, is a
// type error.
[[nodiscard]] const nlohmann::ordered_json& onboardingPayloadOf(const nlohmann::ordered_json& json);

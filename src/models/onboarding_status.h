#pragma once

#include "models/onboarding_step_state.h"
#include "models/step_status.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>

// The user's progress through the step-list onboarding: the overall state, the state of each
// step and the step the service considers current.
struct OnboardingStatus {
    // Step id to state, in insertion order; may hold ids the configuration does not list.
    using StepStatuses = QList<std::pair<QString, StepStatus>>;

    std::optional<QString> userId;
    OnboardingState overallStatus = OnboardingState::notStarted;
    StepStatuses stepStatuses;
    std::optional<QString> currentStepId;

    // The entry, or the default (pending) status.
    [[nodiscard]] StepStatus getStepStatus(const QString& stepId) const;
    // Entries completed or skipped, also those of ids outside the configuration.
    [[nodiscard]] int completedCount() const;
    [[nodiscard]] bool hasInProgressStep() const;

    // Reads the "data" object when there is one (null or missing: the object itself; any other
    // value fails). "stepStatuses" entries are objects or bare state texts (others are left
    // out); the older flat keys ("researchStatus", ...) fill steps the map does not have, and
    // the older sub-step maps under "research", "twitter" and "discovery" give those steps their
    // sub-steps. A wrong type fails the read (JsonReadError).
    [[nodiscard]] static OnboardingStatus fromJson(const nlohmann::ordered_json& json);
    // Keys "userId", "overallStatus", "stepStatuses", "currentStepId".
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    friend bool operator==(const OnboardingStatus&, const OnboardingStatus&) = default;
};

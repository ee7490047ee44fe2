#pragma once

#include "models/step_status.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>

// The service's view of the step-list onboarding: the overall state, the state of each step and
// the current step.
class OnboardingStatus final {
public:
    enum class Overall { notStarted, inProgress, completed, failed };
    using StepStatuses = QList<std::pair<QString, StepStatus>>;

    OnboardingStatus() = default;
    OnboardingStatus(std::optional<QString> userId, Overall overall, StepStatuses steps,
                     std::optional<QString> currentStepId);

    [[nodiscard]] const std::optional<QString>& userId() const { return m_userId; }
    [[nodiscard]] Overall overallStatus() const { return m_overall; }
    // In reply order.
    [[nodiscard]] const StepStatuses& stepStatuses() const { return m_steps; }
    [[nodiscard]] const std::optional<QString>& currentStepId() const { return m_currentStepId; }

    [[nodiscard]] bool hasInProgressStep() const;
    // Steps completed or skipped.
    [[nodiscard]] int completedCount() const;
    // The entry, or pending with no sub-steps.
    [[nodiscard]] StepStatus getStepStatus(const QString& stepId) const;

    // "NOT_STARTED", "IN_PROGRESS", "COMPLETED", "FAILED"; anything else is not started.
    [[nodiscard]] static Overall overallFromWire(const std::optional<QString>& text);
    [[nodiscard]] static QString wireText(Overall overall);
    // Reads the "data" object when present, else the object itself. Never throws.
    [[nodiscard]] static OnboardingStatus fromJson(const nlohmann::ordered_json& json);

private:
    std::optional<QString> m_userId;
    Overall m_overall = Overall::notStarted;
    StepStatuses m_steps;
    std::optional<QString> m_currentStepId;
};

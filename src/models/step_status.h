#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// The state of one step of the step-list onboarding.
class StepStatus final {
public:
    enum class State { pending, inProgress, completed, failed, skipped };

    // Pending, no message, no sub-steps.
    StepStatus() = default;
    explicit StepStatus(State state);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const std::optional<QString>& message() const { return m_message; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<QString>& startedAt() const { return m_startedAt; }
    [[nodiscard]] const std::optional<QString>& completedAt() const { return m_completedAt; }
    // The sub-step entries as sent (a list or an object), or null.
    [[nodiscard]] const std::shared_ptr<const nlohmann::ordered_json>& subSteps() const
    {
        return m_subSteps;
    }
    // Completed or skipped.
    [[nodiscard]] bool isDone() const
    {
        return m_state == State::completed || m_state == State::skipped;
    }

    // "PENDING", "IN_PROGRESS", "COMPLETED", "FAILED", "SKIPPED"; anything else is pending.
    [[nodiscard]] static State stateFromWire(const std::optional<QString>& text);
    [[nodiscard]] static QString wireText(State state);
    // An object ("status" or "state", "message", "error", "startedAt", "completedAt",
    // "subSteps" or "substeps"), or a bare state text. Never throws.
    [[nodiscard]] static StepStatus fromJson(const nlohmann::ordered_json& json);

private:
    State m_state = State::pending;
    std::optional<QString> m_message;
    std::optional<QString> m_error;
    std::optional<QString> m_startedAt;
    std::optional<QString> m_completedAt;
    std::shared_ptr<const nlohmann::ordered_json> m_subSteps;
};

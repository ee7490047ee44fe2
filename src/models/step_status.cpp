#include "models/step_status.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace {

const std::array<std::pair<const char*, StepStatus::State>, 5> kStates{{
    {"PENDING", StepStatus::State::pending},
    {"IN_PROGRESS", StepStatus::State::inProgress},
    {"COMPLETED", StepStatus::State::completed},
    {"FAILED", StepStatus::State::failed},
    {"SKIPPED", StepStatus::State::skipped},
}};

} // namespace

StepStatus::StepStatus(State state)
    : m_state(state)
{
}

StepStatus::State StepStatus::stateFromWire(const std::optional<QString>& text)
{
    if (text) {
        for (const auto& [name, state] : kStates) {
            if (*text == QLatin1String(name)) {
                return state;
            }
        }
    }
    return State::pending;
}

QString StepStatus::wireText(State state)
{
    for (const auto& [name, candidate] : kStates) {
        if (candidate == state) {
            return QLatin1String(name);
        }
    }
    return QStringLiteral("PENDING");
}

StepStatus StepStatus::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    if (json.is_string()) {
        return StepStatus(stateFromWire(QString::fromStdString(json.get<std::string>())));
    }
    StepStatus status;
    if (!json.is_object()) {
        return status;
    }
    std::optional<QString> state = lenientText(json, "status");
    if (!state) {
        state = lenientText(json, "state");
    }
    status.m_state = stateFromWire(state);
    status.m_message = lenientText(json, "message");
    status.m_error = lenientText(json, "error");
    status.m_startedAt = lenientText(json, "startedAt");
    status.m_completedAt = lenientText(json, "completedAt");
    for (const char* key : {"subSteps", "substeps"}) {
        if (const Json* value = find(json, key); value && nestsWithin(*value)) {
            status.m_subSteps = std::make_shared<const Json>(*value);
            break;
        }
    }
    return status;
}

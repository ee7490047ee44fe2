#include "models/vertical_onboarding_state.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

VerticalOnboardingState::VerticalOnboardingState(std::optional<QString> verticalId,
                                                 Selections selections,
                                                 std::optional<Timestamp> completedAt)
    : m_verticalId(std::move(verticalId))
    , m_selections(std::move(selections))
    , m_completedAt(completedAt)
{
}

std::optional<QString> VerticalOnboardingState::selection(const QString& key) const
{
    for (const auto& [step, option] : m_selections) {
        if (step == key) {
            return option;
        }
    }
    return std::nullopt;
}

bool VerticalOnboardingState::isEmpty() const
{
    return !m_verticalId && m_selections.isEmpty() && !m_completedAt;
}

VerticalOnboardingState
VerticalOnboardingState::copyWith(std::optional<QString> verticalId,
                                  std::optional<Selections> selections,
                                  std::optional<Timestamp> completedAt) const
{
    return VerticalOnboardingState(verticalId ? std::move(verticalId) : m_verticalId,
                                   selections ? std::move(*selections) : m_selections,
                                   completedAt ? completedAt : m_completedAt);
}

VerticalOnboardingState::Selections
VerticalOnboardingState::selectionsWith(const QString& key, const QString& optionId) const
{
    Selections result = m_selections;
    for (auto& [step, option] : result) {
        if (step == key) {
            option = optionId;
            return result;
        }
    }
    result.append({key, optionId});
    return result;
}

VerticalOnboardingState::Selections
VerticalOnboardingState::selectionsWithout(const QString& key) const
{
    Selections result;
    for (const auto& entry : m_selections) {
        if (entry.first != key) {
            result.append(entry);
        }
    }
    return result;
}

nlohmann::ordered_json VerticalOnboardingState::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["verticalId"] = JsonWrite::text(m_verticalId);
    nlohmann::ordered_json selections = nlohmann::ordered_json::object();
    for (const auto& [step, option] : m_selections) {
        selections[step.toStdString()] = JsonWrite::text(option);
    }
    json["selections"] = std::move(selections);
    json["completedAt"] = m_completedAt ? JsonWrite::text(m_completedAt->toLocal().toIso8601())
                                        : nlohmann::ordered_json();
    return json;
}

VerticalOnboardingState VerticalOnboardingState::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    Selections selections;
    if (const auto* stored = JsonRead::lenientObject(json, "selections")) {
        for (auto it = stored->begin(); it != stored->end(); ++it) {
            if (it.value().is_string()) {
                selections.append({QString::fromStdString(it.key()),
                                   QString::fromStdString(it.value().get<std::string>())});
            }
        }
    }
    return VerticalOnboardingState(JsonRead::optionalText(json, "verticalId"),
                                   std::move(selections),
                                   JsonRead::lenientTime(json, "completedAt"));
}

bool operator==(const VerticalOnboardingState& a, const VerticalOnboardingState& b)
{
    return a.m_verticalId == b.m_verticalId && a.m_selections == b.m_selections &&
           a.m_completedAt == b.m_completedAt;
}

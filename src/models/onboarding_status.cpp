#include "models/onboarding_status.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

const std::array<std::pair<const char*, OnboardingStatus::Overall>, 4> kOverall{{
    {"NOT_STARTED", OnboardingStatus::Overall::notStarted},
    {"IN_PROGRESS", OnboardingStatus::Overall::inProgress},
    {"COMPLETED", OnboardingStatus::Overall::completed},
    {"FAILED", OnboardingStatus::Overall::failed},
}};

} // namespace

OnboardingStatus::OnboardingStatus(std::optional<QString> userId, Overall overall,
                                   StepStatuses steps, std::optional<QString> currentStepId)
    : m_userId(std::move(userId))
    , m_overall(overall)
    , m_steps(std::move(steps))
    , m_currentStepId(std::move(currentStepId))
{
}

bool OnboardingStatus::hasInProgressStep() const
{
    for (const auto& entry : m_steps) {
        if (entry.second.state() == StepStatus::State::inProgress) {
            return true;
        }
    }
    return false;
}

int OnboardingStatus::completedCount() const
{
    int count = 0;
    for (const auto& entry : m_steps) {
        count += entry.second.isDone() ? 1 : 0;
    }
    return count;
}

StepStatus OnboardingStatus::getStepStatus(const QString& stepId) const
{
    for (const auto& [id, status] : m_steps) {
        if (id == stepId) {
            return status;
        }
    }
    return StepStatus();
}

OnboardingStatus::Overall OnboardingStatus::overallFromWire(const std::optional<QString>& text)
{
    if (text) {
        for (const auto& [name, overall] : kOverall) {
            if (*text == QLatin1String(name)) {
                return overall;
            }
        }
    }
    return Overall::notStarted;
}

QString OnboardingStatus::wireText(Overall overall)
{
    for (const auto& [name, candidate] : kOverall) {
        if (candidate == overall) {
            return QLatin1String(name);
        }
    }
    return QStringLiteral("NOT_STARTED");
}

OnboardingStatus OnboardingStatus::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    const Json* data = lenientObject(json, "data");
    const Json& source = data ? *data : json;
    StepStatuses steps;
    if (const Json* statuses = lenientObject(source, "stepStatuses")) {
        for (auto it = statuses->begin(); it != statuses->end(); ++it) {
            steps.append({QString::fromStdString(it.key()), StepStatus::fromJson(it.value())});
        }
    }
    return OnboardingStatus(lenientText(source, "userId"),
                            overallFromWire(lenientText(source, "overallStatus")), std::move(steps),
                            lenientText(source, "currentStepId"));
}

#include "models/onboarding_config.h"

#include "models/tolerant_number.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

OnboardingConfig::OnboardingConfig(QString version, QList<Step> steps)
    : m_version(std::move(version))
    , m_steps(std::move(steps))
{
}

std::optional<OnboardingConfig::Step> OnboardingConfig::getStepById(const QString& id) const
{
    for (const Step& step : m_steps) {
        if (step.id == id) {
            return step;
        }
    }
    return std::nullopt;
}

QList<OnboardingConfig::Step> OnboardingConfig::sortedSteps() const
{
    QList<Step> sorted = m_steps;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Step& a, const Step& b) { return a.order < b.order; });
    return sorted;
}

OnboardingConfig OnboardingConfig::fromJson(const nlohmann::ordered_json& json)
{
    QList<Step> steps;
    JsonRead::forEachObject(json, "steps", [&](const nlohmann::ordered_json& step) {
        steps.append({JsonRead::lenientText(step, "id").value_or(QString()),
                      int(TolerantNumber::whole(step, "order").value_or(0))});
    });
    return OnboardingConfig(JsonRead::lenientText(json, "version").value_or(QString()),
                            std::move(steps));
}

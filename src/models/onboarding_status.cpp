#include "models/onboarding_status.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

using Json = nlohmann::ordered_json;

struct LegacyKey {
    const char* key;
    const char* stepId;
};

constexpr std::array<LegacyKey, 11> kLegacyKeys{{
    {"introductionStatus", "introduction"},
    {"researchStatus", "research"},
    {"twitterStatus", "twitter"},
    {"narrativeStatus", "narrative"},
    {"promptsStatus", "prompts"},
    {"discoveryStatus", "discovery"},
    {"keywordsStatus", "keywords"},
    {"newsFeedsStatus", "news_feeds"},
    {"calendarStatus", "calendar"},
    {"whatsappStatus", "whatsapp"},
    {"goalsStatus", "goals"},
}};

constexpr std::array<const char*, 3> kSubstepOwners{"research", "twitter", "discovery"};

qsizetype indexOf(const OnboardingStatus::StepStatuses& entries, const QString& stepId)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).first == stepId) {
            return i;
        }
    }
    return -1;
}

QList<SubstepStatus> substepsUnder(const Json& source, const char* stepId)
{
    QList<SubstepStatus> substeps;
    const Json* map = JsonRead::lenientObject(source, stepId);
    if (!map) {
        return substeps;
    }
    for (auto it = map->begin(); it != map->end(); ++it) {
        const Json& entry = it.value();
        if (!entry.is_object()) {
            continue;
        }
        const auto state = entry.find("status");
        if (state == entry.end() || !state->is_string()) {
            continue;
        }
        JsonRead::readNested(stepId, [&] {
            JsonRead::readNested(it.key().c_str(), [&] {
                SubstepStatus substep;
                substep.id = QString::fromStdString(it.key());
                substep.status = OnboardingEnums::stepStateFromJson(
                    QString::fromStdString(state->get<std::string>()));
                substep.title = JsonRead::optionalText(entry, "title");
                substep.error = JsonRead::optionalText(entry, "error");
                substeps.append(std::move(substep));
            });
        });
    }
    return substeps;
}

} // namespace

StepStatus OnboardingStatus::getStepStatus(const QString& stepId) const
{
    const qsizetype index = indexOf(stepStatuses, stepId);
    return index < 0 ? StepStatus() : stepStatuses.at(index).second;
}

int OnboardingStatus::completedCount() const
{
    int count = 0;
    for (const auto& entry : stepStatuses) {
        count += entry.second.isDone() ? 1 : 0;
    }
    return count;
}

bool OnboardingStatus::hasInProgressStep() const
{
    for (const auto& entry : stepStatuses) {
        if (entry.second.status == OnboardingStepState::inProgress) {
            return true;
        }
    }
    return false;
}

OnboardingStatus OnboardingStatus::fromJson(const Json& json)
{
    using namespace JsonRead;
    const Json& source = onboardingPayloadOf(json);
    OnboardingStatus status;

    if (const Json* map = strictObject(source, "stepStatuses")) {
        for (auto it = map->begin(); it != map->end(); ++it) {
            const Json& value = it.value();
            const QString stepId = QString::fromStdString(it.key());
            if (value.is_object()) {
                readNested("stepStatuses", [&] {
                    readNested(it.key().c_str(), [&] {
                        status.stepStatuses.append({stepId, StepStatus::fromJson(value)});
                    });
                });
            } else if (value.is_string()) {
                StepStatus step;
                step.status = OnboardingEnums::stepStateFromJson(
                    QString::fromStdString(value.get<std::string>()));
                status.stepStatuses.append({stepId, std::move(step)});
            }
        }
    }

    for (const LegacyKey& legacy : kLegacyKeys) {
        if (!source.contains(legacy.key)) {
            continue;
        }
        const std::optional<QString> text = optionalText(source, legacy.key);
        const QString stepId = QLatin1String(legacy.stepId);
        if (indexOf(status.stepStatuses, stepId) >= 0) {
            continue;
        }
        StepStatus step;
        step.status = OnboardingEnums::stepStateFromJson(text);
        status.stepStatuses.append({stepId, std::move(step)});
    }

    for (const char* owner : kSubstepOwners) {
        QList<SubstepStatus> substeps = substepsUnder(source, owner);
        if (substeps.isEmpty()) {
            continue;
        }
        const QString stepId = QLatin1String(owner);
        const qsizetype index = indexOf(status.stepStatuses, stepId);
        if (index >= 0) {
            status.stepStatuses[index].second.substeps = std::move(substeps);
        } else {
            StepStatus step;
            step.substeps = std::move(substeps);
            status.stepStatuses.append({stepId, std::move(step)});
        }
    }

    status.userId = optionalText(source, "userId");
    status.overallStatus = OnboardingEnums::stateFromJson(optionalText(source, "overallStatus"));
    status.currentStepId = optionalText(source, "currentStepId");
    return status;
}

Json OnboardingStatus::toJson() const
{
    Json json = Json::object();
    json["userId"] = JsonWrite::text(userId);
    json["overallStatus"] = JsonWrite::text(OnboardingEnums::toJson(overallStatus));
    Json map = Json::object();
    for (const auto& [stepId, step] : stepStatuses) {
        map[stepId.toStdString()] = step.toJson();
    }
    json["stepStatuses"] = std::move(map);
    json["currentStepId"] = JsonWrite::text(currentStepId);
    return json;
}

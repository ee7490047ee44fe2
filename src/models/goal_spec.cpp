#include "models/goal_spec.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

GoalSpec GoalSpec::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return GoalSpec({
        .name = anyAsText(json, "name").value_or(QString()),
        .anchorSubjectId = anyAsText(json, "anchorSubjectId").value_or(QString()),
        .touches = JsonRead::textFormList(json, "touches"),
        .parentGoalId = optionalText(json, "parentGoalId"),
        .metricName = anyAsText(json, "metricName").value_or(QString()),
        .metricUnit = optionalText(json, "metricUnit"),
        .metricDirection = goalMetricDirectionFromWire(optionalText(json, "metricDirection")),
        .targetKind = goalTargetKindFromWire(optionalText(json, "targetKind")),
        .targetValue = JsonRead::optionalNumber(json, "targetValue"),
        .targetDescription = optionalText(json, "targetDescription"),
        .horizonKind = goalHorizonKindFromWire(optionalText(json, "horizonKind")),
        .horizonStart = lenientTime(json, "horizonStart"),
        .horizonEnd = lenientTime(json, "horizonEnd"),
        .derivationRaw = optionalText(json, "derivationRaw"),
        .derivation = lenientObjectCopy(json, "derivation"),
        .updatesGoalId = optionalText(json, "updatesGoalId"),
    });
}

nlohmann::ordered_json GoalSpec::toJson() const
{
    using Json = nlohmann::ordered_json;
    auto json = Json::object();
    const auto putText = [&json](const char* key, const std::optional<QString>& value) {
        if (value) {
            json[key] = JsonWrite::text(*value);
        }
    };
    const auto putNonEmptyText = [&json](const char* key, const std::optional<QString>& value) {
        if (value && !value->isEmpty()) {
            json[key] = JsonWrite::text(*value);
        }
    };
    const auto putTime = [&json](const char* key, const std::optional<Timestamp>& value) {
        if (value) {
            json[key] = JsonWrite::time(*value);
        }
    };
    json["name"] = JsonWrite::text(m_f.name);
    json["anchorSubjectId"] = JsonWrite::text(m_f.anchorSubjectId);
    json["touches"] = JsonWrite::textList(m_f.touches);
    putText("parentGoalId", m_f.parentGoalId);
    json["metricName"] = JsonWrite::text(m_f.metricName);
    putNonEmptyText("metricUnit", m_f.metricUnit);
    json["metricDirection"] = JsonWrite::text(goalMetricDirectionWire(m_f.metricDirection));
    json["targetKind"] = JsonWrite::text(goalTargetKindWire(m_f.targetKind));
    if (m_f.targetValue) {
        json["targetValue"] = *m_f.targetValue;
    }
    putNonEmptyText("targetDescription", m_f.targetDescription);
    json["horizonKind"] = JsonWrite::text(goalHorizonKindWire(m_f.horizonKind));
    putTime("horizonStart", m_f.horizonStart);
    putTime("horizonEnd", m_f.horizonEnd);
    putText("derivationRaw", m_f.derivationRaw);
    json["derivation"] = m_f.derivation ? *m_f.derivation : Json::object();
    putText("updatesGoalId", m_f.updatesGoalId);
    return json;
}

GoalSpec GoalSpec::copyWith(const Changes& changes) const
{
    Fields f = m_f;
    f.name = changes.name.value_or(f.name);
    f.metricName = changes.metricName.value_or(f.metricName);
    if (changes.metricUnit) {
        f.metricUnit = changes.metricUnit;
    }
    f.metricDirection = changes.metricDirection.value_or(f.metricDirection);
    f.targetKind = changes.targetKind.value_or(f.targetKind);
    if (changes.targetValue) {
        f.targetValue = changes.targetValue;
    }
    if (changes.targetDescription) {
        f.targetDescription = changes.targetDescription;
    }
    f.horizonKind = changes.horizonKind.value_or(f.horizonKind);
    return GoalSpec(std::move(f));
}

#pragma once

#include "models/goal_enums.h"
#include "utils/timestamp.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// The agent's proposal of a goal, or of a change to an existing one (updatesGoalId set), as it
// arrives inside a proposal and as the confirming card sends it back. Immutable; copies share
// the derivation object.
class GoalSpec final {
public:
    struct Fields {
        QString name = {};
        QString anchorSubjectId = {};
        QStringList touches = {};
        std::optional<QString> parentGoalId = {};
        QString metricName = {};
        std::optional<QString> metricUnit = {};
        GoalMetricDirection metricDirection = GoalMetricDirection::higherIsBetter;
        GoalTargetKind targetKind = GoalTargetKind::numeric;
        std::optional<double> targetValue = {};
        std::optional<QString> targetDescription = {};
        GoalHorizonKind horizonKind = GoalHorizonKind::ongoing;
        std::optional<Timestamp> horizonStart = {};
        std::optional<Timestamp> horizonEnd = {};
        std::optional<QString> derivationRaw = {};
        // The agent's structured derivation, passed through untouched; null when absent. Always
        // a JSON object when set.
        std::shared_ptr<const nlohmann::ordered_json> derivation = {};
        // The goal this proposal edits.
        std::optional<QString> updatesGoalId = {};
    };

    // Changes for copyWith; an absent member keeps the old value, so a field cannot be cleared.
    struct Changes {
        std::optional<QString> name = {};
        std::optional<QString> metricName = {};
        std::optional<QString> metricUnit = {};
        std::optional<GoalMetricDirection> metricDirection = {};
        std::optional<GoalTargetKind> targetKind = {};
        std::optional<double> targetValue = {};
        std::optional<QString> targetDescription = {};
        std::optional<GoalHorizonKind> horizonKind = {};
    };

    // The empty GoalSpec: empty texts and touches, default enumerations, every optional absent.
    GoalSpec() = default;
    explicit GoalSpec(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on optional text of another type, a non-number target value, a non-text enumeration
    // or a "touches" that is not a list. A "derivation" that is not an object, or that nests
    // deeper than JsonRead::kMaxDepth, reads as absent; times never fail.
    [[nodiscard]] static GoalSpec fromJson(const nlohmann::ordered_json& json);
    // "metricUnit" and "targetDescription" are left out when absent or empty, other optional keys
    // when absent; "derivation" is always written, {} when absent.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] GoalSpec copyWith(const Changes& changes) const;

    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const QString& anchorSubjectId() const { return m_f.anchorSubjectId; }
    [[nodiscard]] const QStringList& touches() const { return m_f.touches; }
    [[nodiscard]] const std::optional<QString>& parentGoalId() const { return m_f.parentGoalId; }
    [[nodiscard]] const QString& metricName() const { return m_f.metricName; }
    [[nodiscard]] const std::optional<QString>& metricUnit() const { return m_f.metricUnit; }
    [[nodiscard]] GoalMetricDirection metricDirection() const { return m_f.metricDirection; }
    [[nodiscard]] GoalTargetKind targetKind() const { return m_f.targetKind; }
    [[nodiscard]] std::optional<double> targetValue() const { return m_f.targetValue; }
    [[nodiscard]] const std::optional<QString>& targetDescription() const
    {
        return m_f.targetDescription;
    }
    [[nodiscard]] GoalHorizonKind horizonKind() const { return m_f.horizonKind; }
    [[nodiscard]] const std::optional<Timestamp>& horizonStart() const { return m_f.horizonStart; }
    [[nodiscard]] const std::optional<Timestamp>& horizonEnd() const { return m_f.horizonEnd; }
    [[nodiscard]] const std::optional<QString>& derivationRaw() const { return m_f.derivationRaw; }
    [[nodiscard]] const std::shared_ptr<const nlohmann::ordered_json>& derivation() const
    {
        return m_f.derivation;
    }
    [[nodiscard]] const std::optional<QString>& updatesGoalId() const { return m_f.updatesGoalId; }

private:
    Fields m_f;
};

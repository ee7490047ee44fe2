#pragma once

#include "models/goal_enums.h"
#include "utils/timestamp.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Something the user wants to reach, anchored on one watched subject, over a horizon: a numeric
// target on a metric or a qualitative outcome. As the goal service returns it. Immutable.
class Goal final {
public:
    struct Fields {
        QString id = {};
        QString userId = {};
        // The subject the goal is anchored on.
        QString anchorSubjectId = {};
        std::optional<QString> anchorSubjectName = {};
        // Further subjects the goal touches.
        QStringList touches = {};
        std::optional<QString> parentGoalId = {};
        QString name = {};
        QString metricName = {};
        std::optional<QString> metricUnit = {};
        GoalMetricDirection metricDirection = GoalMetricDirection::higherIsBetter;
        GoalTargetKind targetKind = GoalTargetKind::numeric;
        std::optional<double> targetValue = {};
        // The outcome of a qualitative goal.
        std::optional<QString> targetDescription = {};
        GoalHorizonKind horizonKind = GoalHorizonKind::ongoing;
        std::optional<Timestamp> horizonStart = {};
        std::optional<Timestamp> horizonEnd = {};
        // How the goal was derived, as prose.
        std::optional<QString> derivationRaw = {};
        GoalStatus status = GoalStatus::pending;
        std::optional<double> currentValue = {};
        std::optional<double> projectedAttainment = {};
        std::optional<Timestamp> lastAttainmentAt = {};
        std::optional<Timestamp> lastTransitionAt = {};
        Timestamp authoredAt = Timestamp::now();
        Timestamp updatedAt = Timestamp::now();
        std::optional<Timestamp> deletedAt = {};
    };

    explicit Goal(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on a non-text name or metric name, optional text of another type, a non-number
    // target/current/projected value (text "5" included), a non-text enumeration or a "touches"
    // that is not a list. Times never fail: unparsable ones read as absent, and a missing
    // authoredAt or updatedAt is the current local time.
    [[nodiscard]] static Goal fromJson(const nlohmann::ordered_json& json);
    // Optional keys are left out when absent, never written as null; an empty metricUnit is
    // written.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // "Lifespan of anchor", "Ongoing", "Window", or "1 Jan 2025 → 31 Mar 2025" for a window with
    // both dates, each date in the zone the time is held in.
    [[nodiscard]] QString horizonLabel() const;
    // "target outcome: …" for a qualitative goal; "—" for a numeric one without value; else
    // "target 5000 followers" / "target 12.50".
    [[nodiscard]] QString targetLabel() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& userId() const { return m_f.userId; }
    [[nodiscard]] const QString& anchorSubjectId() const { return m_f.anchorSubjectId; }
    [[nodiscard]] const std::optional<QString>& anchorSubjectName() const
    {
        return m_f.anchorSubjectName;
    }
    [[nodiscard]] const QStringList& touches() const { return m_f.touches; }
    [[nodiscard]] const std::optional<QString>& parentGoalId() const { return m_f.parentGoalId; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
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
    [[nodiscard]] GoalStatus status() const { return m_f.status; }
    [[nodiscard]] std::optional<double> currentValue() const { return m_f.currentValue; }
    [[nodiscard]] std::optional<double> projectedAttainment() const
    {
        return m_f.projectedAttainment;
    }
    [[nodiscard]] const std::optional<Timestamp>& lastAttainmentAt() const
    {
        return m_f.lastAttainmentAt;
    }
    [[nodiscard]] const std::optional<Timestamp>& lastTransitionAt() const
    {
        return m_f.lastTransitionAt;
    }
    [[nodiscard]] const Timestamp& authoredAt() const { return m_f.authoredAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }
    [[nodiscard]] const std::optional<Timestamp>& deletedAt() const { return m_f.deletedAt; }

private:
    Fields m_f;
};

#pragma once

#include "models/strategy_reference.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Wire texts "PENDING", "ACTIVE", "PAUSED", "ACHIEVED", "ABANDONED", "SUPERSEDED".
enum class StrategyStatus { pending, active, paused, achieved, abandoned, superseded };

// Case-insensitive; absent or unrecognised text gives pending.
[[nodiscard]] StrategyStatus strategyStatusFromWire(const std::optional<QString>& text);
// "StrategyStatus.pending" and so on.
[[nodiscard]] QString enumText(StrategyStatus status);

// Wire texts "ON_TRACK", "OFF_PACE", "FAILING", "ACHIEVED".
enum class StrategyReviewVerdict { onTrack, offPace, failing, achieved };

// Case-insensitive; absent or unrecognised text gives no verdict.
[[nodiscard]] std::optional<StrategyReviewVerdict>
strategyReviewVerdictFromWire(const std::optional<QString>& text);
// "StrategyReviewVerdict.onTrack" and so on.
[[nodiscard]] QString enumText(StrategyReviewVerdict verdict);

// The assistant's plan for reaching one or more goals, as the strategy service returns it.
// Read only and immutable.
class Strategy final {
public:
    using References = QList<StrategyReference>;

    struct Fields {
        QString id = {};
        QString name = {};
        // The plan in prose.
        QString narrative = {};
        StrategyStatus status = StrategyStatus::pending;
        // The strategy this one grew from.
        std::optional<QString> parentStrategyId = {};
        QStringList goalIds = {};
        QStringList subjectIds = {};
        QStringList playbookIds = {};
        std::optional<qint64> expectedTimeToFirstSignalMin = {};
        std::optional<qint64> expectedTimeToOutcomeMin = {};
        // A cron expression.
        std::optional<QString> reviewCronSchedule = {};
        std::optional<Timestamp> proposedAt = {};
        std::optional<Timestamp> activatedAt = {};
        std::optional<Timestamp> lastReviewedAt = {};
        std::optional<StrategyReviewVerdict> lastReviewVerdict = {};
        // Present only when the service expanded the strategy's references.
        std::optional<References> hydratedGoals = {};
        std::optional<References> hydratedSubjects = {};
        std::optional<References> hydratedPlaybooks = {};
    };

    Strategy() = default;
    explicit Strategy(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Never fails: a value that cannot be read as its field's type reads as absent or as the
    // field's default.
    [[nodiscard]] static Strategy fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const QString& narrative() const { return m_f.narrative; }
    [[nodiscard]] StrategyStatus status() const { return m_f.status; }
    [[nodiscard]] const std::optional<QString>& parentStrategyId() const
    {
        return m_f.parentStrategyId;
    }
    [[nodiscard]] const QStringList& goalIds() const { return m_f.goalIds; }
    [[nodiscard]] const QStringList& subjectIds() const { return m_f.subjectIds; }
    [[nodiscard]] const QStringList& playbookIds() const { return m_f.playbookIds; }
    [[nodiscard]] std::optional<qint64> expectedTimeToFirstSignalMin() const
    {
        return m_f.expectedTimeToFirstSignalMin;
    }
    [[nodiscard]] std::optional<qint64> expectedTimeToOutcomeMin() const
    {
        return m_f.expectedTimeToOutcomeMin;
    }
    [[nodiscard]] const std::optional<QString>& reviewCronSchedule() const
    {
        return m_f.reviewCronSchedule;
    }
    [[nodiscard]] const std::optional<Timestamp>& proposedAt() const { return m_f.proposedAt; }
    [[nodiscard]] const std::optional<Timestamp>& activatedAt() const { return m_f.activatedAt; }
    [[nodiscard]] const std::optional<Timestamp>& lastReviewedAt() const
    {
        return m_f.lastReviewedAt;
    }
    [[nodiscard]] std::optional<StrategyReviewVerdict> lastReviewVerdict() const
    {
        return m_f.lastReviewVerdict;
    }
    [[nodiscard]] const std::optional<References>& hydratedGoals() const
    {
        return m_f.hydratedGoals;
    }
    [[nodiscard]] const std::optional<References>& hydratedSubjects() const
    {
        return m_f.hydratedSubjects;
    }
    [[nodiscard]] const std::optional<References>& hydratedPlaybooks() const
    {
        return m_f.hydratedPlaybooks;
    }

private:
    // The object elements of the list under key in the "hydrated" value; absent unless
    // hydrated is an object holding a list there.
    [[nodiscard]] static std::optional<References> refList(const nlohmann::ordered_json* hydrated,
                                                           const char* key);

    Fields m_f;
};

#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

enum class RoutineStatus { scheduled, paused, completed, cancelled, unknown };

// The wire form of RoutineStatus.
struct RoutineStatusX final {
    // Upper-cased, not trimmed: "paused" gives paused; absent or any other text unknown.
    [[nodiscard]] static RoutineStatus fromWire(const std::optional<QString>& text);
};

// "RoutineStatus.scheduled" and so on, for diagnostics.
[[nodiscard]] QString routineStatusName(RoutineStatus status);

// A piece of work the service runs on a schedule (a "scheduled check-in"). Read-only.
class Routine final {
public:
    struct Fields {
        QString id = {};
        QString name = QStringLiteral("Untitled check-in");
        RoutineStatus status = RoutineStatus::unknown;
        std::optional<QString> description = {};
        std::optional<QString> cronExpression = {};
        std::optional<qint64> intervalMinutes = {};
        std::optional<Timestamp> lastFiredAt = {};
        // Why the last run failed.
        std::optional<QString> lastErrorMessage = {};
    };

    explicit Routine(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "timezone" and "fireCount" are checked for their types but not kept.
    [[nodiscard]] static Routine fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] RoutineStatus status() const { return m_f.status; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_f.description; }
    [[nodiscard]] const std::optional<QString>& cronExpression() const
    {
        return m_f.cronExpression;
    }
    [[nodiscard]] std::optional<qint64> intervalMinutes() const { return m_f.intervalMinutes; }
    [[nodiscard]] const std::optional<Timestamp>& lastFiredAt() const { return m_f.lastFiredAt; }
    [[nodiscard]] const std::optional<QString>& lastErrorMessage() const
    {
        return m_f.lastErrorMessage;
    }

private:
    Fields m_f;
};

#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One goal of the strategize step and the state of its planning session. Read strictly: a
// present value of another JSON type fails the reading.
struct StrategizeGoalEntry final {
    QString goalId;
    QString goalName;
    QString category;
    // "not_started", "in_progress", "ratified" or "skipped"; other values act as "not_started".
    QString sessionStatus = QStringLiteral("not_started");
    std::optional<QString> conversationId;

    [[nodiscard]] static StrategizeGoalEntry fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] bool isRatified() const { return sessionStatus == QLatin1String("ratified"); }
    [[nodiscard]] bool isSkipped() const { return sessionStatus == QLatin1String("skipped"); }
    [[nodiscard]] bool isResolved() const { return isRatified() || isSkipped(); }
    [[nodiscard]] bool isVigilance() const { return category == QLatin1String("VIGILANCE"); }
};

// The reply of a session start.
struct StartSessionResult final {
    QString conversationId;

    [[nodiscard]] static StartSessionResult fromJson(const nlohmann::ordered_json& json);
};

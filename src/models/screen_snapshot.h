#pragma once

#include "models/screen_snapshot_module.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What the user is about to do on the page the snapshot describes. Wire texts "add_goal",
// "edit_goal_restructure".
enum class ScreenIntent {
    AddGoal,
    EditGoalRestructure,
};

[[nodiscard]] QString wireText(ScreenIntent value);
// Exactly one of the wire texts, else nothing.
[[nodiscard]] std::optional<ScreenIntent> screenIntentFromWire(const QString& text);
// "ScreenIntent.addGoal".
[[nodiscard]] QString enumText(ScreenIntent value);

// A compact description of what a page shows, sent with the first turn of a new conversation and
// stored back by the service in the conversation's metadata ("screenSnapshot").
class ScreenSnapshot final {
public:
    struct Fields {
        // The dotted page key: "dashboard", "calendar", "tasks.list", ...
        QString source = QStringLiteral("dashboard");
        // ISO-8601 text; builders write the current time in UTC.
        QString capturedAt = {};
        QList<ScreenSnapshotModule> modules = {};
        std::optional<ScreenIntent> intent = {};
        // The entity the intent is about.
        std::optional<QString> targetEntityId = {};
    };

    ScreenSnapshot() = default;
    explicit ScreenSnapshot(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // A "modules" value that is not a list reads no modules; elements that are not objects are
    // skipped. An unknown "intent" text reads as no intent.
    [[nodiscard]] static ScreenSnapshot fromJson(const nlohmann::ordered_json& json);
    // "source", "capturedAt", "modules", then "intent" and "targetEntityId" when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& source() const { return m_f.source; }
    [[nodiscard]] const QString& capturedAt() const { return m_f.capturedAt; }
    [[nodiscard]] const QList<ScreenSnapshotModule>& modules() const { return m_f.modules; }
    [[nodiscard]] const std::optional<ScreenIntent>& intent() const { return m_f.intent; }
    [[nodiscard]] const std::optional<QString>& targetEntityId() const
    {
        return m_f.targetEntityId;
    }

private:
    Fields m_f;
};

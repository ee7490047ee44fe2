#pragma once

#include "models/json_object.h"

#include <QString>

#include <optional>

// The context of a setup conversation, in which the agent drafts an entity with the user (a
// strategy by default). Read from the conversation's metadata; never written.
class SetupSessionContext final {
public:
    struct Fields {
        // The kind of entity drafted.
        QString kind = QStringLiteral("strategy");
        // Where the session was started from.
        std::optional<QString> originHint = {};
        // The goal that the drafted strategy serves.
        std::optional<QString> goalName = {};
        // The strategy that the session revises.
        std::optional<QString> existingStrategyName = {};
    };

    SetupSessionContext() = default;
    explicit SetupSessionContext(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "kind" must be text when present (else a type error); "originHint" and, inside the
    // "context" object, "goalName" and "existingStrategyName" count only as non-empty text.
    [[nodiscard]] static SetupSessionContext fromMetadata(const JsonObject& metadata);

    // "Setup" for an empty kind, else the kind with its first character upper-cased.
    [[nodiscard]] QString kindLabel() const;
    // The phrase for where the session began: "New", "Restrategize", "Edit", "From dashboard"
    // ("dashboard-typed"), and "Setup" for any other or no hint.
    [[nodiscard]] QString originHintLabel() const;

    [[nodiscard]] const QString& kind() const { return m_f.kind; }
    [[nodiscard]] const std::optional<QString>& originHint() const { return m_f.originHint; }
    [[nodiscard]] const std::optional<QString>& goalName() const { return m_f.goalName; }
    [[nodiscard]] const std::optional<QString>& existingStrategyName() const
    {
        return m_f.existingStrategyName;
    }

private:
    Fields m_f;
};

#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Read by upper-casing the text: only "DRAFT" gives draft; everything else, absent included, is
// conversation. Never written.
enum class DecisionExecutionType { draft, conversation };

[[nodiscard]] DecisionExecutionType
decisionExecutionTypeFromString(const std::optional<QString>& text);
// "DecisionExecutionType.draft" or "DecisionExecutionType.conversation".
[[nodiscard]] QString enumText(DecisionExecutionType value);

// One recorded run of a standing rule. Immutable; read only.
class DecisionExecution final {
public:
    struct Fields {
        DecisionExecutionType type = DecisionExecutionType::conversation;
        QString summary = {};
        // As the service words it.
        QString status = {};
        Timestamp createdAt = Timestamp::now();
    };

    explicit DecisionExecution(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails only on a non-text "type", "summary" or "status"; a value that is not an object
    // reads like {}. "summary" and "status" are trimmed. A "createdAt" that is absent or does
    // not parse (any value is read as its text) gives the current local time.
    [[nodiscard]] static DecisionExecution fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] DecisionExecutionType type() const { return m_f.type; }
    [[nodiscard]] const QString& summary() const { return m_f.summary; }
    [[nodiscard]] const QString& status() const { return m_f.status; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }

private:
    Fields m_f;
};

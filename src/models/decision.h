#pragma once

#include "models/decision_action.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Read by upper-casing the text; default ACTIVE; written as the value name.
enum class DecisionStatus { ACTIVE, PAUSED, COMPLETED, ARCHIVED };

// Read by upper-casing the text, "URGENT" giving CRITICAL; default MEDIUM; written as the value
// name, never "URGENT". MandateSpecPriority keeps its own list, which has URGENT instead.
enum class DecisionPriority { LOW, MEDIUM, HIGH, CRITICAL };

// How a rule came to exist: out of the service's relevance prompt, authored with the assistant in
// chat, entered by hand, or carried over by a data migration. Read by upper-casing the text and
// written as "RELEVANCE_PROMPT", "TOVIA_AUTHORING", "MANUAL", "MIGRATION"; default manual.
enum class DecisionOrigin { relevancePrompt, toviaAuthoring, manual, migration };

[[nodiscard]] DecisionStatus decisionStatusFromString(const std::optional<QString>& text);
[[nodiscard]] DecisionPriority decisionPriorityFromString(const std::optional<QString>& text);
[[nodiscard]] DecisionOrigin decisionOriginFromString(const std::optional<QString>& text);

[[nodiscard]] QString decisionStatusWire(DecisionStatus value);
[[nodiscard]] QString decisionPriorityWire(DecisionPriority value);
[[nodiscard]] QString decisionOriginWire(DecisionOrigin value);

// "DecisionStatus.PAUSED", "DecisionOrigin.toviaAuthoring" and the like.
[[nodiscard]] QString enumText(DecisionStatus value);
[[nodiscard]] QString enumText(DecisionPriority value);
[[nodiscard]] QString enumText(DecisionOrigin value);

// A standing rule of the assistant: when the condition holds, it responds in one of the listed
// ways, within the scope of boundTo, at a priority, acting by itself or asking first. Immutable.
class Decision final {
public:
    struct Fields {
        QString id = {};
        QString userId = {};
        // When the rule applies, as prose.
        QString condition = {};
        // What the assistant does, as prose.
        QString action = {};
        QString description = {};
        DecisionStatus status = DecisionStatus::ACTIVE;
        DecisionPriority priority = DecisionPriority::MEDIUM;
        // Not limited to 1..10 here. Read, never written.
        qint64 relevanceScore = 5;
        // How often the rule fired.
        qint64 triggerCount = 0;
        std::optional<Timestamp> lastTriggeredAt = {};
        Timestamp createdAt = Timestamp::now();
        Timestamp updatedAt = Timestamp::now();
        std::optional<Timestamp> deletedAt = {};
        // The response options, by ascending sortOrder.
        QList<DecisionAction> actions = {};
        // Whether the rule alerts the user when it fires. Read, never written.
        bool alertsOperator = true;
        DecisionOrigin origin = DecisionOrigin::manual;
        // Scope tags kept as they come ("pipeline:messaging", "content.layer2", a provider or
        // subject tag); empty means the rule applies to all activity.
        QStringList boundTo = {};
    };

    // Changes for copyWith; an absent member keeps the old value.
    struct Changes {
        std::optional<QList<DecisionAction>> actions = {};
        std::optional<bool> alertsOperator = {};
        std::optional<DecisionPriority> priority = {};
    };

    explicit Decision(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on a wrong type in any strict field, a time text that does not parse, an option that
    // fails its own reading, and a "boundTo" that is not a list of text (checked here, so that
    // the list is sound wherever it is used). An "actions" value that is not a list gives no
    // options; elements that are not objects are skipped; the options are sorted stably by
    // sortOrder.
    [[nodiscard]] static Decision fromJson(const nlohmann::ordered_json& json);
    // Exactly 15 keys: every field but relevanceScore and alertsOperator, with lastTriggeredAt
    // and deletedAt written as null when absent.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] Decision copyWith(const Changes& changes) const;

    // The text, or its first 80 UTF-16 code units followed by "..." when longer.
    [[nodiscard]] QString conditionPreview() const;
    [[nodiscard]] QString actionPreview() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& userId() const { return m_f.userId; }
    [[nodiscard]] const QString& condition() const { return m_f.condition; }
    [[nodiscard]] const QString& action() const { return m_f.action; }
    [[nodiscard]] const QString& description() const { return m_f.description; }
    [[nodiscard]] DecisionStatus status() const { return m_f.status; }
    [[nodiscard]] DecisionPriority priority() const { return m_f.priority; }
    [[nodiscard]] qint64 relevanceScore() const { return m_f.relevanceScore; }
    [[nodiscard]] qint64 triggerCount() const { return m_f.triggerCount; }
    [[nodiscard]] const std::optional<Timestamp>& lastTriggeredAt() const
    {
        return m_f.lastTriggeredAt;
    }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }
    [[nodiscard]] const std::optional<Timestamp>& deletedAt() const { return m_f.deletedAt; }
    [[nodiscard]] const QList<DecisionAction>& actions() const { return m_f.actions; }
    [[nodiscard]] bool alertsOperator() const { return m_f.alertsOperator; }
    [[nodiscard]] DecisionOrigin origin() const { return m_f.origin; }
    [[nodiscard]] const QStringList& boundTo() const { return m_f.boundTo; }

private:
    Fields m_f;
};

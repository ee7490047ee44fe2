#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Read by upper-casing the text; default NOTIFY; written as the value name.
enum class MandateActionType { EMPTY_ACTION, NOTIFY, ALERT, DRAFT, EXECUTE, ESCALATE };

// Read by upper-casing the text; default MEDIUM; written as the value name. Its top value is
// URGENT, where a standing rule's DecisionPriority has CRITICAL: each record keeps its own list.
enum class MandateSpecPriority { LOW, MEDIUM, HIGH, URGENT };

// update: the proposal changes the rule named by updatesMandateId; extend: it widens the rule
// named by extendsMandateId. Read by lower-casing the text; anything else is create.
enum class MandateProposalDisposition { create, update, extend };

[[nodiscard]] MandateActionType mandateActionTypeFromString(const std::optional<QString>& text);
[[nodiscard]] MandateSpecPriority mandateSpecPriorityFromString(const std::optional<QString>& text);
[[nodiscard]] MandateProposalDisposition
mandateProposalDispositionFromWire(const std::optional<QString>& text);

[[nodiscard]] QString mandateActionTypeWire(MandateActionType value);
[[nodiscard]] QString mandateSpecPriorityWire(MandateSpecPriority value);

// "MandateActionType.ESCALATE", "MandateProposalDisposition.extend" and the like.
[[nodiscard]] QString enumText(MandateActionType value);
[[nodiscard]] QString enumText(MandateSpecPriority value);
[[nodiscard]] QString enumText(MandateProposalDisposition value);

// The agent's proposal of a standing rule: a new one, a change to one, or a wider scope for one.
// The card that reviews it sends back the edited copy; a confirmed mandate becomes a Decision on
// the service, never converted on the client. Immutable.
class MandateSpec final {
public:
    struct Fields {
        QString name = {};
        // When the rule applies, as prose.
        QString condition = {};
        // What the assistant does, as prose.
        QString action = {};
        std::optional<QString> description = {};
        // Scope tags, as for a decision.
        QStringList boundTo = {};
        MandateActionType actionType = MandateActionType::NOTIFY;
        MandateSpecPriority priority = MandateSpecPriority::MEDIUM;
        bool requiresApproval = false;
        // Subjects the rule is anchored on.
        QStringList anchorSubjectIds = {};
        std::optional<QString> updatesMandateId = {};
        std::optional<QString> extendsMandateId = {};
        // Scope tags added to the extended rule.
        QStringList boundToAddenda = {};
    };

    // Changes for copyWith; an absent member keeps the old value.
    struct Changes {
        std::optional<QString> name = {};
        std::optional<QString> condition = {};
        std::optional<QString> action = {};
        std::optional<MandateActionType> actionType = {};
        std::optional<MandateSpecPriority> priority = {};
        std::optional<bool> requiresApproval = {};
    };

    // Empty texts and lists, NOTIFY, MEDIUM, no approval.
    MandateSpec() = default;
    explicit MandateSpec(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on optional text of another type, a "requiresApproval" other than true or false, a
    // non-text enumeration, and a list key holding something other than a list (its elements
    // are read as their text, so [1, 2] reads "1", "2").
    [[nodiscard]] static MandateSpec fromJson(const nlohmann::ordered_json& json);
    // Every key, except "description", "updatesMandateId" and "extendsMandateId" when absent.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] MandateSpec copyWith(const Changes& changes) const;

    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const QString& condition() const { return m_f.condition; }
    [[nodiscard]] const QString& action() const { return m_f.action; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_f.description; }
    [[nodiscard]] const QStringList& boundTo() const { return m_f.boundTo; }
    [[nodiscard]] MandateActionType actionType() const { return m_f.actionType; }
    [[nodiscard]] MandateSpecPriority priority() const { return m_f.priority; }
    [[nodiscard]] bool requiresApproval() const { return m_f.requiresApproval; }
    [[nodiscard]] const QStringList& anchorSubjectIds() const { return m_f.anchorSubjectIds; }
    [[nodiscard]] const std::optional<QString>& updatesMandateId() const
    {
        return m_f.updatesMandateId;
    }
    [[nodiscard]] const std::optional<QString>& extendsMandateId() const
    {
        return m_f.extendsMandateId;
    }
    [[nodiscard]] const QStringList& boundToAddenda() const { return m_f.boundToAddenda; }

private:
    Fields m_f;
};

#pragma once

#include "utils/timestamp.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class HomeWidget;

// The drafted actions that a dashboard card carries under its metadata key "actionQueue", and
// the channel options and recipient suggestions that decision drafts share with them.
//
// Reading: the keys named "tested" in each fromJson never fail (another type reads as absent);
// every other key is strict and throws JsonReadError for a value of another type, failing the
// whole record (and with an item, its whole queue). Writing gives equal records the same text.

// Whether the assistant had enough context for an item. Any unknown name reads as sufficient.
enum class ActionItemContextStatus { sufficient, insufficient, coldStart };
// What a bulk operator covers. Only the exact name "all" reads as all.
enum class BulkOperatorScope { all, sufficientContext };

namespace ActionQueueNames {
[[nodiscard]] ActionItemContextStatus contextStatusFromName(const std::optional<QString>& name);
// "sufficient", "insufficient", "coldStart".
[[nodiscard]] QString name(ActionItemContextStatus status);
[[nodiscard]] BulkOperatorScope scopeFromName(const std::optional<QString>& name);
// "all", "sufficient-context".
[[nodiscard]] QString wireName(BulkOperatorScope scope);
// "ActionItemContextStatus.coldStart", "BulkOperatorScope.sufficientContext".
[[nodiscard]] QString textForm(ActionItemContextStatus status);
[[nodiscard]] QString textForm(BulkOperatorScope scope);
} // namespace ActionQueueNames

// The notice that the user passed on a pending action.
struct ActionQueueSuppression {
    QString pendingActionId;
    // As received; not parsed.
    QString rejectedAt;
    QString message = QStringLiteral("You passed on this one.");

    [[nodiscard]] static ActionQueueSuppression fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    friend bool operator==(const ActionQueueSuppression&, const ActionQueueSuppression&) = default;
};

// One operation over several items.
struct BulkOperator {
    QString id;
    QString label;
    // As the service counted the items; a fraction is dropped.
    qint64 count = 0;
    BulkOperatorScope appliesTo = BulkOperatorScope::sufficientContext;

    [[nodiscard]] static BulkOperator fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    friend bool operator==(const BulkOperator&, const BulkOperator&) = default;
};

// An item's main button.
struct ActionItemPrimaryAction {
    QString label = QStringLiteral("Send");
    QString kind = QStringLiteral("send");
    bool bulkEligible = true;

    [[nodiscard]] static ActionItemPrimaryAction fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    friend bool operator==(const ActionItemPrimaryAction&,
                           const ActionItemPrimaryAction&) = default;
};

// A channel to connect before the item can be sent; connectRoute is an in-app route.
struct ActionConnectHint {
    QString channel;
    QString connectRoute;

    [[nodiscard]] static ActionConnectHint fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    friend bool operator==(const ActionConnectHint&, const ActionConnectHint&) = default;
};

// A proposed recipient of a drafted message.
struct RecipientSuggestion {
    QString source;
    QString label;
    QString confidence = QStringLiteral("low");
    std::optional<QString> email;
    std::optional<QString> phone;

    [[nodiscard]] static RecipientSuggestion fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    friend bool operator==(const RecipientSuggestion&, const RecipientSuggestion&) = default;
};

// One channel on which an item can be drafted.
struct ActionOption {
    QString channel;
    QString artifactKind;
    QString label;

    [[nodiscard]] static ActionOption fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    friend bool operator==(const ActionOption&, const ActionOption&) = default;
};

// The map elements of the list under `key`, read as T in order; other elements skipped. Nothing
// when the value is not a list. At most `limit` elements when limit >= 0.
namespace ActionQueueLists {
[[nodiscard]] std::optional<QList<ActionOption>> options(const nlohmann::ordered_json& json,
                                                         const char* key);
[[nodiscard]] std::optional<QList<RecipientSuggestion>>
suggestions(const nlohmann::ordered_json& json, const char* key, int limit = 3);
} // namespace ActionQueueLists

// One drafted action of a queue. Immutable; change it through copyWith.
class ActionItem final {
public:
    struct Fields {
        QString id;
        QString source;
        // When the source event happened, in local time; absent when the service sent no time
        // that parses (never made up as "now", so that writing an item is stable).
        std::optional<Timestamp> sourceTimestamp;
        std::optional<QString> context;
        std::optional<QString> draft;
        ActionItemContextStatus contextStatus = ActionItemContextStatus::sufficient;
        ActionItemPrimaryAction primaryAction;
        std::shared_ptr<const nlohmann::ordered_json> payload;
        // "options" or "drafted".
        std::optional<QString> phase;
        std::optional<qint64> rung;
        std::optional<QString> situation;
        std::optional<QList<ActionOption>> options;
        std::optional<ActionConnectHint> connectHint;
        std::optional<QString> chosenChannel;
        std::optional<QString> draftSubject;
        std::optional<QString> recipientName;
        std::optional<QString> recipientEmail;
        std::optional<QString> recipientPhone;
        bool callDispatchAvailable = false;
        std::optional<QString> recipientContactId;
        // "phone" or "email".
        std::optional<QString> missingInfo;
        // At most three.
        std::optional<QList<RecipientSuggestion>> recipientSuggestions;
    };

    // The arguments of copyWith. `payload` and `callDispatchAvailable` always replace. The plain
    // optionals replace when they hold a value. The three clearable fields tell "not given"
    // (outer empty: kept) from "given as absent" (inner empty: cleared).
    struct Changes {
        std::shared_ptr<const nlohmann::ordered_json> payload;
        bool callDispatchAvailable = false;
        std::optional<QString> draft;
        std::optional<QString> phase;
        std::optional<qint64> rung;
        std::optional<QString> situation;
        std::optional<QList<ActionOption>> options;
        std::optional<ActionConnectHint> connectHint;
        std::optional<QString> chosenChannel;
        std::optional<QString> draftSubject;
        std::optional<QString> recipientName;
        std::optional<QString> recipientEmail;
        std::optional<QString> recipientPhone;
        std::optional<std::optional<QString>> recipientContactId;
        std::optional<std::optional<QString>> missingInfo;
        std::optional<std::optional<QList<RecipientSuggestion>>> recipientSuggestions;
    };

    ActionItem() = default;
    explicit ActionItem(Fields fields);

    // Tested keys: "sourceTimestamp", "primaryAction", "payload", "options", "connectHint",
    // "recipientSuggestions", "missingInfo". Every other key is strict.
    [[nodiscard]] static ActionItem fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] ActionItem copyWith(const Changes& changes) const;

    [[nodiscard]] const Fields& fields() const { return m_f; }
    [[nodiscard]] const QString& id() const { return m_f.id; }

    // The payload's "messageMode"; throws JsonReadError when present and not text.
    [[nodiscard]] std::optional<QString> messageMode() const;
    // The payload's "vip" is the JSON value true.
    [[nodiscard]] bool isVip() const;
    // The first option whose channel is the chosen channel.
    [[nodiscard]] std::optional<ActionOption> chosenOption() const;
    // The contact detail still missing before the item can go out: the service's "missingInfo",
    // else for a drafted item what its chosen channel needs ("phone" or "email").
    [[nodiscard]] std::optional<QString> effectiveMissingInfo() const;

    friend bool operator==(const ActionItem& a, const ActionItem& b);

private:
    Fields m_f;
};

// The queue of a card.
struct ActionQueue {
    QList<ActionItem> items;
    QList<BulkOperator> bulkOperators;
    QString synthesisOnEmpty;
    std::optional<ActionQueueSuppression> suppressed;

    // Tested keys: "items", "bulkOperators", "suppressed"; "synthesisOnEmpty" is strict. A
    // failing item fails the queue.
    [[nodiscard]] static ActionQueue fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] bool hasRenderableContent() const;
};

namespace HomeWidgetPreview {
// The queue under the metadata key "actionQueue" when it is a map; throws JsonReadError for a
// malformed queue.
[[nodiscard]] std::optional<ActionQueue> actionQueue(const HomeWidget& card);
[[nodiscard]] std::optional<ActionQueue> actionQueue(const nlohmann::ordered_json& metadata);
} // namespace HomeWidgetPreview

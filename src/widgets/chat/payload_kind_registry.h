#pragma once

#include "models/broadcast_batch_approval_payload_v1.h"
#include "models/chat_payload_kind.h"
#include "models/chat_resume_event.h"
#include "models/message.h"

#include <QMap>
#include <QList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct HitlPayloadController;

// Draws the body of a kind's approval card from the interrupt message (with any restored edits
// merged into its payload); `context` is the widget the body will live in.
using PayloadRenderFn = std::function<QWidget*(QWidget* context, const Message& message,
                                               HitlPayloadController& controller)>;
// Turns the user's answer into the event that resumes the run. Does no input or output and
// never changes the message.
using PayloadComposeFn = std::function<std::shared_ptr<const ChatResumeEvent>(
    QWidget* context, const Message& message, HitlPayloadController& controller)>;

// Puts one saved draft entry (the item as the kind's confirm event sent it) back into the
// payload item it came from, so that the body shows the user's edits; returns the item to draw.
using PayloadRestoreFn = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& item,
                                                              const nlohmann::ordered_json& saved)>;

struct PayloadKindEntry {
    PayloadRenderFn render;
    PayloadComposeFn confirmEvent;
    // Never empty in a registered entry.
    PayloadComposeFn cancelEvent;
    // Empty for the kinds whose items carry their fields under "spec": the saved entry's keys
    // are laid over that map.
    PayloadRestoreFn restoreEdits = {};
};

// The human-in-the-loop payload kinds that the interrupt card answers, each with its body and
// its answer composers. One instance for the run; interface thread only.
class PayloadKindRegistry final {
public:
    [[nodiscard]] static PayloadKindRegistry& instance();

    // Stores the entry under `kind`, replacing an earlier one (which keeps its place in the
    // order); an empty `cancelEvent` becomes defaultCancelEvent.
    void registerKind(ChatPayloadKind kind, PayloadRenderFn render, PayloadComposeFn confirmEvent,
                      PayloadComposeFn cancelEvent = {}, PayloadRestoreFn restoreEdits = {});
    // The entry of `kind`, or null.
    [[nodiscard]] const PayloadKindEntry* entry(ChatPayloadKind kind) const;
    [[nodiscard]] bool contains(ChatPayloadKind kind) const { return entry(kind) != nullptr; }
    // In registration order.
    [[nodiscard]] const QList<ChatPayloadKind>& kinds() const { return m_order; }

private:
    PayloadKindRegistry() = default;
    QMap<ChatPayloadKind, PayloadKindEntry> m_entries;
    QList<ChatPayloadKind> m_order;
};

// The id every event for an interrupt carries: the message's interrupt id, else its id.
[[nodiscard]] QString payloadProposalId(const Message& message);
// The items of the metadata "payload": a list as it is, one object as a list of one, anything
// else as none. Elements are returned as they are (a kind skips those it cannot read).
[[nodiscard]] std::vector<nlohmann::ordered_json> payloadItems(const Message& message);
// The one proposal of a payload that carries one: the payload map itself, or the first element
// of a non-empty list when it is a map (later elements are ignored); null otherwise. Points into
// `message`'s metadata.
[[nodiscard]] const nlohmann::ordered_json* firstPayloadMap(const Message& message);

// `item` with each key of `saved` set to its value there (both maps; anything else gives
// `item` unchanged).
[[nodiscard]] nlohmann::ordered_json withSavedFields(nlohmann::ordered_json item,
                                                     const nlohmann::ordered_json& saved);

// The broadcast batch of the metadata "payload": a map read as the record, or the first entry of
// a non-empty list when that is a map; nothing otherwise or when the record cannot be read.
[[nodiscard]] std::optional<BroadcastBatchApprovalPayloadV1>
broadcastBatchApprovalPayload(const Message& message);

// "cancel-proposal-v1" with the message's proposal id.
[[nodiscard]] std::shared_ptr<const ChatResumeEvent>
defaultCancelEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
// "cancel-prerequisite-v1" with the message's proposal id.
[[nodiscard]] std::shared_ptr<const ChatResumeEvent>
composePrerequisiteCancelEvent(QWidget* context, const Message& message,
                               HitlPayloadController& controller);

// Fills the registry with the built-in kinds, in their order: every kind except the question
// card and the two strategy drafts, which have message controls of their own. Does its work
// once per process; later calls return at once.
void registerDefaultPayloadKinds();

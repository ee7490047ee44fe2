#pragma once

#include "models/chat_payload_kind.h"
#include "models/chat_resume_event.h"
#include "models/message.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QList>
#include <QMap>

#include <memory>

class QWidget;
struct HitlPayloadController;

// The human-in-the-loop payload kinds that the interrupt card answers, each with its body and
// its answer composers. One instance for the run; interface thread only.
class PayloadKindRegistry final {
public:
    [[nodiscard]] static PayloadKindRegistry& instance();

    // Stores the entry under `kind`, replacing an earlier one (which keeps its place in the
    // order); an empty `cancelEvent` becomes defaultCancelEvent.
    void registerKind(ChatPayloadKind kind, PayloadRenderFn render, PayloadComposeFn confirmEvent,
                      PayloadComposeFn cancelEvent = {}, PayloadRestoreFn restoreEdits = {});
    // The same for a kind that describes itself (its description gives the entry).
    void registerKind(const DescribedPayloadKind& described);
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

// "cancel-proposal-v1" with the message's proposal id.
[[nodiscard]] std::shared_ptr<const ChatResumeEvent>
defaultCancelEvent(QWidget* context, const Message& message, HitlPayloadController& controller);

// Fills the registry with the built-in kinds, in their order: every kind except the question
// card and the two strategy drafts, which have message controls of their own. Does its work
// once per process; later calls return at once.
void registerDefaultPayloadKinds();

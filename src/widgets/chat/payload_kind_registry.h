#pragma once

#include "models/chat_payload_kind.h"

#include <QList>

// The human-in-the-loop payload kinds that the interrupt card answers. In this build an entry
// only records that its kind is known; the kinds' own bodies and answer events come with their
// cards. Interface thread only.
class PayloadKindRegistry final {
public:
    [[nodiscard]] static PayloadKindRegistry& instance();

    // Registering a kind again keeps its first place.
    void add(ChatPayloadKind kind);
    [[nodiscard]] bool contains(ChatPayloadKind kind) const;
    // In registration order.
    [[nodiscard]] const QList<ChatPayloadKind>& kinds() const { return m_kinds; }

private:
    PayloadKindRegistry() = default;
    QList<ChatPayloadKind> m_kinds;
};

// Registers the built-in kinds: every kind except the question card and the two strategy
// drafts, which have message controls of their own. Does its work once per process; later
// calls return at once.
void registerDefaultPayloadKinds();

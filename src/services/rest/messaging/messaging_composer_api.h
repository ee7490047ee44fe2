#pragma once

#include "models/pending_action_snapshot.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// Asks the assistant for a reply draft in a direct-message thread, or for a rewrite of one.
// Stateless; one shared constant instance.
//
// Both calls answer the new draft. A reply of another shape fails with a JsonReadError of the
// format kind; a refusal whose "code" is "cold_start_no_seed" fails with ColdStartNoSeedError;
// every other failure reaches the caller as it came (DioException).
class MessagingComposerApi final {
public:
    [[nodiscard]] static const MessagingComposerApi& instance();

    // threadId: the contact's phone for WhatsApp, else the conversation id. platform:
    // "WHATSAPP", "INSTAGRAM" or "FACEBOOK". Blank guidance and account ids are not sent.
    [[nodiscard]] QCoro::Task<PendingActionSnapshot>
    draftForThread(QString threadId, QString platform, QString platformAccountId,
                   std::optional<QString> guidance = std::nullopt) const;
    [[nodiscard]] QCoro::Task<PendingActionSnapshot>
    regenerateDraft(QString pendingActionId, std::optional<QString> guidance = std::nullopt) const;

private:
    MessagingComposerApi() = default;
};

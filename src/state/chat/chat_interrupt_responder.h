#pragma once

#include "services/net/request_scope.h"
#include "services/rest/chat/chat_interrupt_answer.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>
#include <qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class ChatHelperHost;
class ChatResumeEvent;

// A chat controller's answers to interrupts: approvals and rejections (with an optional resume
// event), question cards and strategy drafts. Every answer is posted like a turn and resolves
// the interrupt message at once when the service accepts it; the mark is kept as a pending
// resolution until a load sees the interrupt settled. Owned by its chat (a ChatController, seen as
// its ChatHelperHost). UI thread only.
class ChatInterruptResponder final {
public:
    // Only stores the chat; calls nothing on it.
    explicit ChatInterruptResponder(ChatHelperHost& chat);

    // All four give true when the reply stream started, false when refused (a turn or answer is
    // running) or when the answer failed (ChatController::error() tells).
    QCoro::Task<bool> sendInterruptResponse(QString interruptId, QString action,
                                            ChatInterruptAnswer extra);
    QCoro::Task<bool> sendQuestionResponse(QString interruptId, std::optional<bool> confirmed,
                                           std::optional<QString> freeText,
                                           QStringList selectedValues);
    // Commits the setup session's draft on the API host first; a failed commit posts nothing.
    // While a commit runs every answer is refused, so a second click commits nothing; a commit
    // unanswered after commitTimeout() fails.
    QCoro::Task<bool> finalizeStrategyDraft(QString interruptId, std::optional<QString> name,
                                            std::optional<QString> narrative);
    QCoro::Task<bool> refineStrategyDraft(QString interruptId, QString instructions);

    static constexpr std::chrono::milliseconds kCommitTimeout{30000};
    [[nodiscard]] static std::chrono::milliseconds commitTimeout();
    // A shorter limit for tests; zero restores kCommitTimeout.
    static void setCommitTimeoutForTesting(std::chrono::milliseconds timeout);

    // "HITL_ACTION::APPROVE" for "APPROVE", "HITL_ACTION::REJECT" for "REJECT", else the action.
    [[nodiscard]] static QString commandFor(const QString& action);
    // "approve", "reject" or "mixed" for a multi-item decision object in JSON text; nothing for
    // any other action.
    [[nodiscard]] static std::optional<QString> multiItemOutcome(const QString& action);

    struct Resolution {
        std::optional<QString> kind;
        // An object, or null for none.
        std::shared_ptr<const nlohmann::ordered_json> payload;
    };
    [[nodiscard]] static Resolution
    deriveOptimisticResolution(const QString& action, const std::optional<QString>& payloadKind,
                               const ChatResumeEvent* resumeEvent);

private:
    [[nodiscard]] bool refuses() const;
    QCoro::Task<bool> sendToApi(QString command, QString interruptId, QString action,
                                ChatInterruptAnswer extra);
    void resolveOptimistically(const QString& interruptId, const QString& action,
                               const ChatResumeEvent* resumeEvent);

    ChatHelperHost& m_chat;
    // The commit of the setup session: while it runs, every answer is refused.
    PendingRequest m_commit;
};

#pragma once

#include "models/attachment.h"
#include "models/chat_payload_kind.h"
#include "models/message.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/chat/chat_card_actions.h"
#include "widgets/chat/chat_bubble_host_config.h"

#include <QMargins>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

// Turns one transcript message into its view. Holds the host's options and nothing else; hosts
// create one whenever they need it. The first matching step decides:
//   1. metadata "type" "interrupt" with an "interruptStatus" other than "PENDING": the resolved
//      bar (under the reasoning header);
//   2. messageType "interrupt": the live card of its payload kind (see BubbleKind);
//   3. a progress message: an empty view of no size;
//   4. otherwise a user bubble or an assistant message.
// Views are wrapped in a row that carries the transcript spacing of their place.
class ChatMessageBubbleBuilder final {
public:
    enum class BubbleKind {
        resolvedInterrupt,
        multiItemCard,
        interruptCard,
        questionCard,
        strategyDraftCard,
        hitlCard,
        progress,
        user,
        assistant,
    };

    // `chat`: what the cards may ask of their chat (none: they only show).
    ChatMessageBubbleBuilder(ChatBubbleHostConfig config, ChatCardActions chat,
                             ArtifactPanelController* panel);

    // The view of `message` at `index` of `total`, parented to `parent`. `statusMessage` is the
    // service's workflow status, given for the reply in progress. Never null; never throws.
    [[nodiscard]] QWidget* buildMessageBubble(const Message& message, int index, int total,
                                              const std::optional<QString>& statusMessage,
                                              QWidget* parent) const;
    // Brings a view built by buildMessageBubble up to a newer copy of the same message (or a
    // new place) in place; false when it cannot, and the caller builds a new view. An
    // assistant message keeps its widgets; other kinds are updated only when their kind and
    // content did not change.
    bool updateMessageBubble(QWidget* view, const Message& message, int index, int total,
                             const std::optional<QString>& statusMessage) const;

    [[nodiscard]] static BubbleKind kindOf(const Message& message);
    // Whether the card of this kind is shown under the message's reasoning header.
    [[nodiscard]] static bool wrapsWithReasoning(BubbleKind kind);
    // A user-role message with content-card keys ("mandateId", "relevanceScore", ...) is drawn
    // on the assistant side.
    [[nodiscard]] static bool isUserSide(const Message& message);
    // Nothing to show: no content, reasoning, status, artifacts and (assistant side) card data.
    [[nodiscard]] static bool isEmptyMessage(const Message& message, bool userSide,
                                             const std::optional<QString>& statusMessage);
    // "h:mm a", after the trimmed sender name and " · " when someone other than the current
    // user sent it.
    [[nodiscard]] QString userTimeLabel(const Message& message) const;
    // Editing needs an idle chat, a stored (not "temp-") message with text, metadata
    // "role" "user", and a sender that is the current user (or none recorded).
    [[nodiscard]] bool canEdit(const Message& message) const;
    // The spacing above and below a message of this side at this place.
    [[nodiscard]] static QMargins spacingFor(bool userSide, int index, int total);

    // The attachment view of a user bubble, and what a click on one does.
    [[nodiscard]] QWidget* buildMessageAttachments(const QList<Attachment>& attachments,
                                                   QWidget* parent) const;
    void openAttachment(QWidget* context, const Attachment& attachment) const;

    [[nodiscard]] const ChatBubbleHostConfig& config() const { return m_config; }

private:
    [[nodiscard]] QWidget* buildContent(const Message& message, BubbleKind kind,
                                        const std::optional<QString>& statusMessage) const;
    [[nodiscard]] QWidget* buildInterruptCard(const Message& message, BubbleKind kind) const;
    [[nodiscard]] QWidget* buildUserBubble(const Message& message) const;
    [[nodiscard]] QWidget* wrapWithReasoning(const Message& message, QWidget* card) const;

    ChatBubbleHostConfig m_config;
    ChatCardActions m_chat;
    QPointer<ArtifactPanelController> m_panel;
};

#pragma once

#include "models/chat_payload_kind.h"
#include "models/message.h"
#include "state/chat/chat_card_actions.h"
#include "widgets/chat/hitl_payload_controller.h"

#include <QPointer>
#include <QWidget>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <memory>
#include <optional>

class ElegantHitlCard;
class QGraphicsOpacityEffect;
class QLabel;
class QTimer;

// The approval card of a typed interrupt in the transcript: the header, the body of the
// interrupt's payload kind (drawn by the payload kind registry), a note to the agent and the
// answer buttons, which send an interrupt response with the event the kind composes. While the
// chat sends or streams another answer the card waits ("NEXT UP", dimmed, no buttons).
//
// Unsent work (the note and the body's edits) is kept as a draft under the proposal id when the
// application goes inactive or is paused and when the card goes away, and restored when a card
// for the same interrupt is created. A card that needs a connection first offers to connect on
// the spot or in the accounts settings.
class HITLInterruptCard final : public QWidget {
    Q_OBJECT
public:
    HITLInterruptCard(Message message, ChatPayloadKind kind, ChatCardActions chat,
                      QWidget* parent = nullptr);
    ~HITLInterruptCard() override;

    [[nodiscard]] ChatPayloadKind kind() const { return m_kind; }
    // The interrupt id, else the message id; also the key of the card's draft.
    [[nodiscard]] QString proposalId() const;

    // Sends "APPROVE" with the kind's confirm event; true when the service accepted it (the
    // draft is then cleared). False without sending while the body could not be read.
    QCoro::Task<bool> handleApprove();
    // Sends "REJECT" with the kind's cancel event. The draft is cleared when the service accepted
    // the answer and kept when it did not, so nothing typed is lost to a failed request.
    QCoro::Task<void> handleReject();
    // Connects the service the payload names in place, then approves; with nothing to connect
    // in place it opens the accounts settings.
    QCoro::Task<void> handleConnectNow();
    // Stores the note and the body's edits (read through the kind's confirm composer unless
    // canReadEdits is false; then, or when no edits can be read, the stored edits stay). Does
    // nothing while an answer is being sent.
    QCoro::Task<void> saveDraft(bool canReadEdits = true);
    // Loads the stored draft: its note when none is typed yet, and its edits for the body.
    QCoro::Task<void> restoreDraft();
    // The message the body is drawn from: each restored edit put back into its item, by the
    // kind's own restore where it has one, else laid over the item's "spec" fields.
    [[nodiscard]] Message messageWithRestoredEdits() const;

    [[nodiscard]] HitlPayloadController& controller() { return m_controller; }
    // Another answer is being sent or streamed while this card waits.
    [[nodiscard]] bool isQueued() const;
    // "NEXT UP" while queued, else "APPROVAL NEEDED".
    [[nodiscard]] QString headerText() const;
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool isConnecting() const { return m_connecting; }
    [[nodiscard]] const QString& noteText() const { return m_note; }
    // The text of the message bar under the card; empty while none shows.
    [[nodiscard]] QString messageBarText() const;

private:
    // The body's edits as the kind's confirm event would send them, or null (also when reading
    // them failed, which is logged).
    [[nodiscard]] std::shared_ptr<const nlohmann::ordered_json> snapshotEdits();
    void rebuild();
    void onChatChanged();
    void showMessage(const QString& text);
    void startAnswer(bool approve);
    // Composes the kind's confirm (approve) or cancel event and sends it.
    QCoro::Task<bool> sendAnswer(bool approve);
    [[nodiscard]] QWidget* buildActions(QWidget* parent);
    [[nodiscard]] std::optional<QString> operatorNote() const;
    [[nodiscard]] std::optional<QString> resumeAddress() const;
    [[nodiscard]] std::optional<QString> rawConnectIdentifier() const;
    [[nodiscard]] bool hasConnectRow() const;
    [[nodiscard]] bool isSinglePost() const;
    [[nodiscard]] bool actionsHidden() const;

    Message m_message;
    ChatPayloadKind m_kind;
    ChatCardActions m_chat;
    HitlPayloadController m_controller;
    bool m_busy = false;
    bool m_connecting = false;
    bool m_sentToSettings = false;
    // An answer was accepted: its draft is cleared and must not come back.
    bool m_answered = false;
    bool m_noteOpen = false;
    bool m_focusNote = false;
    bool m_builtQueued = false;
    QString m_note;
    std::shared_ptr<const nlohmann::ordered_json> m_restoredEdits;
    ElegantHitlCard* m_frame = nullptr;
    QWidget* m_content = nullptr;
    QGraphicsOpacityEffect* m_dim = nullptr;
    QLabel* m_messageBar = nullptr;
    QTimer* m_messageTimer = nullptr;
};

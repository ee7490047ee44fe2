#pragma once

#include "models/message.h"
#include "state/chat/chat_card_actions.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class StrategyDraftRatificationCardV3;
class StrategyDraftV2Sheet;

// The strategy draft of a pending interrupt: a "strategy-draft-v2" payload as the editable
// sheet, any other as the ratification card. "Lock it in" commits the draft and approves the
// interrupt (finalize); "Tweak something" asks what to change and sends that note (refine).
// While an answer from this card is awaited the child's buttons are disabled. Without a
// readable payload it shows one italic fallback line.
class StrategyDraftCardMessage final : public QWidget {
    Q_OBJECT
public:
    StrategyDraftCardMessage(Message message, ChatCardActions chat, QWidget* parent = nullptr);

    [[nodiscard]] bool isBusy() const { return m_busy; }
    // "no payload" or "invalid payload" when the fallback line is shown.
    [[nodiscard]] const std::optional<QString>& fallbackReason() const { return m_fallback; }
    [[nodiscard]] StrategyDraftRatificationCardV3* ratificationCard() const { return m_card; }
    [[nodiscard]] StrategyDraftV2Sheet* sheet() const { return m_sheet; }
    // The interrupt id, or the message id when the message has none.
    [[nodiscard]] QString proposalId() const;

    // Asks what to change; the trimmed note, or nothing when the dialog was not confirmed or
    // the note is blank.
    [[nodiscard]] static QCoro::Task<std::optional<QString>>
    promptForRefinementNote(QWidget* context);

private:
    friend class StrategyDraftBusyScope;

    void build();
    void renderFallback(const QString& reason);
    void setBusy(bool busy);
    void handleFinalize(std::optional<QString> name, std::optional<QString> narrative);
    void handleRefine();
    QCoro::Task<void> finalize(std::optional<QString> name, std::optional<QString> narrative);
    QCoro::Task<void> refine();

    Message m_message;
    ChatCardActions m_chat;
    bool m_busy = false;
    // Set while the refinement dialog is up, so that a second tap opens no second dialog.
    bool m_prompting = false;
    std::optional<QString> m_fallback;
    StrategyDraftRatificationCardV3* m_card = nullptr;
    StrategyDraftV2Sheet* m_sheet = nullptr;
};

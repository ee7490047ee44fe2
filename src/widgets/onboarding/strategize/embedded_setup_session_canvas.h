#pragma once

#include "state/chat/chat_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class ChatConversationDataSource;
class Composer;
class ConversationView;
class Message;
class TextController;

// One goal's planning conversation inside the strategize step: its own chat (handed in by the
// page), the transcript and a composer. After the conversation's messages have loaded it sends the
// opening turn, only into an empty conversation. It tells the page once, after the frame, when a
// strategy draft of the transcript was finalized, and once when the service no longer knows
// the conversation. A new conversation id takes a new canvas.
class EmbeddedSetupSessionCanvas final : public QWidget {
    Q_OBJECT
public:
    // The transcript scrolls to its end over this long (ease-out).
    static constexpr int kScrollMs = 300;

    struct Params {
        QString conversationId;
        QString openingMessage;
        double maxHeight = 600;
        double bottomInset = 0;
        std::function<void()> onFinalized;
        std::function<void()> onSessionLost;
        std::function<void()> onRetry;
        // The canvas's chat, built by the page; required. The canvas takes it over (as a child)
        // and disposes of it when it closes.
        std::unique_ptr<ChatController> controller = {};
    };

    explicit EmbeddedSetupSessionCanvas(Params params, QWidget* parent = nullptr);
    ~EmbeddedSetupSessionCanvas() override;

    [[nodiscard]] ChatController* chat() const { return m_chat; }
    [[nodiscard]] ConversationView* conversationView() const { return m_view; }
    [[nodiscard]] Composer* composer() const { return m_composer; }
    [[nodiscard]] TextController* text() const { return m_text; }
    [[nodiscard]] const QString& conversationId() const { return m_params.conversationId; }

    // The composer's send: the trimmed text as a user turn; the field is cleared.
    void handleSend(const QString& text);

    // An interrupt message holding a strategy draft (v1 or v2) resolved as finalized.
    [[nodiscard]] static bool isFinalizedStrategyDraft(const Message& message);

private:
    QCoro::Task<void> initConversation();
    QCoro::Task<void> runSend(QString text);
    void onChatChanged();
    void refreshComposer();
    void scrollToBottom();

    Params m_params;
    ChatController* m_chat = nullptr;
    ChatConversationDataSource* m_source = nullptr;
    ConversationView* m_view = nullptr;
    Composer* m_composer = nullptr;
    TextController* m_text = nullptr;
    bool m_openingStarted = false;
    bool m_finalizedSignalled = false;
    bool m_lostSignalled = false;
};

#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

class ChatService;
class ChatServiceConversationDataSource;
class Composer;
class ConversationView;
class Message;
class TextController;

// One goal's planning conversation inside the strategize step: its own chat service, the
// transcript and a composer. After the conversation's messages have loaded it sends the opening
// turn, only into an empty conversation. It tells the page once, after the frame, when a
// strategy draft of the transcript was finalized, and once when the service no longer knows
// the conversation. A new conversation id takes a new canvas.
class EmbeddedSetupSessionCanvas final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString conversationId;
        QString openingMessage;
        double maxHeight = 600;
        double bottomInset = 0;
        std::function<void()> onFinalized;
        std::function<void()> onSessionLost;
        std::function<void()> onRetry;
    };

    explicit EmbeddedSetupSessionCanvas(Params params, QWidget* parent = nullptr);
    ~EmbeddedSetupSessionCanvas() override;

    [[nodiscard]] ChatService* chatService() const { return m_service; }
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
    void onServiceChanged();
    void refreshComposer();
    void scrollToBottom();

    Params m_params;
    ChatService* m_service = nullptr;
    ChatServiceConversationDataSource* m_source = nullptr;
    ConversationView* m_view = nullptr;
    Composer* m_composer = nullptr;
    TextController* m_text = nullptr;
    bool m_openingStarted = false;
    bool m_finalizedSignalled = false;
    bool m_lostSignalled = false;
};

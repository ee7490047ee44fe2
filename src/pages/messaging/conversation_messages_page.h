#pragma once

#include "state/conversation_data_source.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ComposerCapabilities;
class ConversationView;
class FloatingComposerSession;
class MessagingThreadConversationDataSource;
class PendingActionsForThreadService;
class StyledTextLabel;

// One direct-message thread (Messenger, Instagram or WhatsApp) at "/messaging/:conversationId":
// a header with the contact and the channel over the thread's transcript, whose drafts show as
// approval cards. The floating composer is bound to the thread: in "you" mode it sends the
// user's own text to the contact (a sent reply shows at once as an outgoing bubble); in the
// assistant modes it asks for a draft. While the user writes an own reply over a pending draft
// (mode you, an active draft, a non-blank text, 600 ms after the last change), the draft's card
// fades. The page owns the thread's pending-actions service and data source.
class ConversationMessagesPage final : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString conversationId;
        QString platform = QStringLiteral("facebook");
        QString pageId;
        std::optional<QString> recipientId;
        std::optional<QString> igAccountId;
        std::optional<QString> name;
    };
    struct Environment {
        // The app-wide composer session; none leaves the composer alone.
        FloatingComposerSession* session = nullptr;
        bool expanded = false;
        // Default: pop the page, else go to "/messaging".
        std::function<void()> back;
    };

    static constexpr int kTakeoverMs = 600;
    static constexpr int kScrollMs = 300;
    static constexpr int kExpandedContentWidth = 920;
    static constexpr int kExpandedBottomPadding = 144;

    ConversationMessagesPage(Args args, Environment environment, QWidget* parent = nullptr);
    ~ConversationMessagesPage() override;

    [[nodiscard]] const Args& args() const { return m_args; }
    [[nodiscard]] MessagingThreadConversationDataSource* dataSource() const { return m_dataSource; }
    [[nodiscard]] PendingActionsForThreadService* pendingActions() const
    {
        return m_pendingActions;
    }
    [[nodiscard]] ConversationView* conversationView() const { return m_view; }
    [[nodiscard]] const std::shared_ptr<const ComposerCapabilities>& capabilities() const
    {
        return m_capabilities;
    }
    [[nodiscard]] QTimer* takeoverTimer() { return &m_takeover; }
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] QString channelLabel() const;

    // "WHATSAPP", "INSTAGRAM-DM", "FACEBOOK-MESSENGER", else the platform in upper case.
    [[nodiscard]] static QString canonicalPlatformForFilter(const QString& platform);
    // The transcript's bottom space: 144 expanded, else the composer's height plus 40 (144
    // while it is unmeasured).
    [[nodiscard]] static int bottomPaddingFor(bool expanded, double composerHeight);
    // A bubble's time: hour and minute in local time, in the locale's own pattern.
    [[nodiscard]] static QString bubbleTime(const QDateTime& time,
                                            const QLocale& locale = QLocale());

    void goBack();

protected:
    bool event(QEvent* event) override;

private:
    void bindFloatingComposer();
    void syncActivePaToSession();
    void onSessionChangedForTakeover();
    void applyTakeover();
    void reclaimComposer();
    void scrollToBottom();
    void scrollToBottomOnFirstLoad();
    void appendOptimisticOutgoing(const QString& text);
    [[nodiscard]] QWidget* buildHeader();
    [[nodiscard]] QWidget* buildMessageBubble(QWidget* parent, const ConversationMessage& message);

    Args m_args;
    Environment m_env;
    PendingActionsForThreadService* m_pendingActions = nullptr;
    MessagingThreadConversationDataSource* m_dataSource = nullptr;
    ConversationView* m_view = nullptr;
    QPointer<FloatingComposerSession> m_session;
    std::shared_ptr<const ComposerCapabilities> m_capabilities;
    QTimer m_takeover;
    bool m_pendingTakeover = false;
    bool m_lastTakeover = false;
    bool m_scrolledOnFirstLoad = false;
    bool m_reclaimQueued = false;
};

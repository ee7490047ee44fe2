#pragma once

#include "models/social_dm_message.h"
#include "state/conversation_data_source.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class PendingActionsForThreadService;

// The conversation source of one direct-message thread (Messenger, Instagram or WhatsApp): the
// thread's messages from the channel's service, oldest first, and its reply drafts from the
// thread's pending-actions service as approval cells. The page that creates it owns the
// pending-actions service; this only listens to it and calls it.
//
// A message is outgoing when its sender is the page or the Instagram account. The metadata of
// a message holds "fromId" and "fromName" (with a known sender), "outgoing", and "unsupported"
// (true, only for a message the channel cannot show, whose text is then empty); a message
// without text reads "[Attachment]". A pending draft's cell is marked dimmed while
// dimPendingDrafts is set.
//
// Loads may overlap (Retry, a return to the foreground): only the newest one started is
// applied. A failed load keeps the messages held; its error shows only while there are none.
class MessagingThreadConversationDataSource final : public ConversationDataSource {
    Q_OBJECT
public:
    static constexpr const char* kLocalIdPrefix = "local_";

    MessagingThreadConversationDataSource(QString conversationId,
                                          std::optional<QString> igAccountId, QString pageId,
                                          PendingActionsForThreadService* pendingActions,
                                          QString platform, QObject* parent = nullptr);
    ~MessagingThreadConversationDataSource() override;

    [[nodiscard]] const QString& platform() const { return m_platform; }
    [[nodiscard]] const QString& conversationId() const { return m_conversationId; }
    [[nodiscard]] const QString& pageId() const { return m_pageId; }
    [[nodiscard]] const std::optional<QString>& igAccountId() const { return m_igAccountId; }
    [[nodiscard]] const QList<SocialDMMessage>& heldMessages() const { return m_messages; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    [[nodiscard]] QList<ConversationMessage> messages() const override;
    // Converted once per change of the thread: every reader until the next change shares it.
    [[nodiscard]] ConversationMessageList messageList() const override;
    [[nodiscard]] QList<HitlInterruptCell> hitlCells() const override;
    [[nodiscard]] bool isInitialLoading() const override;
    [[nodiscard]] std::optional<QString> errorMessage() const override;
    // Refreshes the drafts, and loads the messages unless they are loaded or loading.
    [[nodiscard]] QCoro::Task<void> initialLoad() override;
    [[nodiscard]] QCoro::Task<void> handleHitlAction(QString cellId, HitlAction action) override;
    void onAppResumed() override;
    void dispose() override;

    // Loads the messages again (the page's "Retry").
    [[nodiscard]] QCoro::Task<void> refresh();
    // Shows the user's own reply at once, as an outgoing message with a "local_" id; the next
    // load replaces the whole list with the service's.
    void appendOptimisticOutgoing(const QString& text);
    [[nodiscard]] bool dimPendingDrafts() const { return m_dimPendingDrafts; }
    void setDimPendingDrafts(bool dim);

    // True for an id that only this client knows (an optimistic reply): such an id must never
    // reach the platform.
    [[nodiscard]] static bool isLocalId(const QString& id);

private:
    [[nodiscard]] QCoro::Task<void> fetch();
    [[nodiscard]] bool isOutgoing(const SocialDMMessage& message) const;
    void notify();

    QString m_conversationId;
    std::optional<QString> m_igAccountId;
    QString m_pageId;
    QPointer<PendingActionsForThreadService> m_pendingActions;
    QString m_platform;
    QList<SocialDMMessage> m_messages;
    // m_messages as the view reads them; none until asked for after a change.
    mutable std::optional<ConversationMessageList> m_converted;
    bool m_loading = false;
    bool m_loaded = false;
    std::optional<QString> m_error;
    bool m_dimPendingDrafts = false;
    bool m_disposed = false;
    // Counts the loads started; a load whose number is no longer the newest is dropped.
    quint64 m_generation = 0;
    QMetaObject::Connection m_listener;
};

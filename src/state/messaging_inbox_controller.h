#pragma once

#include "models/social_accounts.h"
#include "models/social_conversation.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// One option of the account filter of the messages inbox.
struct MessagingAccountOption {
    QString key;
    QString label;
    // Upper case: "FACEBOOK", "INSTAGRAM", "WHATSAPP".
    QString platform;
};

// The messages inbox: the connected Facebook Pages, Instagram accounts and the WhatsApp number,
// and their conversations merged newest first, narrowed by platform and by account.
//
// Each account's conversations (and WhatsApp's, under "whatsapp:user") are kept for 60 s, so
// changing the platforms back and forth asks for nothing again; a refresh empties the cache.
// Loads may overlap: only the newest changes the list (older ones still fill the cache). An
// Instagram account without a linked Facebook Page is skipped without a request; a selection of
// only platforms without messaging ("TWITTER", "TELEGRAM") loads nothing. UI thread only.
class MessagingInboxController final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kCacheMillis = 60 * 1000;
    static inline const QString kWhatsAppKey = QStringLiteral("whatsapp:user");

    explicit MessagingInboxController(QObject* parent = nullptr);
    ~MessagingInboxController() override;

    // The platform filter's codes in order, and their labels and icon assets.
    [[nodiscard]] static QStringList platformCodes();
    [[nodiscard]] static QString platformLabel(const QString& code);
    [[nodiscard]] static QString platformIconAsset(const QString& code);
    [[nodiscard]] static bool isSupportedPlatform(const QString& code);
    // "<lower-case platform>:<platform user id>"; "whatsapp:user" for WhatsApp.
    [[nodiscard]] static QString accountKey(const SMAccount& account);
    [[nodiscard]] static QString conversationKey(const SocialConversation& conversation);
    // Newest first; a missing or unreadable time counts as 1 January 2000.
    [[nodiscard]] static QList<SocialConversation>
    sortedNewestFirst(QList<SocialConversation> list);
    // "Just now", "5m ago", "3h ago", "2d ago", else "07 Mar"; empty for an unreadable time.
    [[nodiscard]] static QString relativeTime(const std::optional<QString>& updatedTime);

    [[nodiscard]] bool isLoadingAccounts() const { return m_accountsLoading; }
    [[nodiscard]] const std::optional<QString>& accountsError() const { return m_accountsError; }
    [[nodiscard]] const QList<SMAccount>& accounts() const { return m_accounts; }
    [[nodiscard]] const QStringList& selectedPlatforms() const { return m_platforms; }
    [[nodiscard]] const QStringList& selectedAccounts() const { return m_accountKeys; }
    [[nodiscard]] const QList<SocialConversation>& conversations() const { return m_conversations; }
    [[nodiscard]] bool isLoadingConversations() const { return m_conversationsLoading; }
    // Not empty, and none of its platforms has messaging.
    [[nodiscard]] bool isUnsupportedSelected() const;
    // "Twitter and Telegram messaging coming soon", labels in the order of selection.
    [[nodiscard]] QString comingSoonText() const;
    // The conversations of the selected accounts (all without a selection).
    [[nodiscard]] QList<SocialConversation> filteredConversations() const;
    [[nodiscard]] QList<MessagingAccountOption> accountOptions() const;
    [[nodiscard]] std::optional<QString> accountLabelForKey(const QString& key) const;
    [[nodiscard]] std::optional<QString> resolveAccountLabel(const SocialConversation& c) const;
    [[nodiscard]] QString platformPillLabel() const;
    [[nodiscard]] QString accountPillLabel() const;
    // The list can mix platforms: none or more than one selected.
    [[nodiscard]] bool mixesPlatforms() const { return m_platforms.size() != 1; }
    // The thread route of a conversation, every value encoded.
    [[nodiscard]] static QString threadLocation(const SocialConversation& conversation);

    // Loads the accounts (a refresh empties the cache first), then the conversations.
    [[nodiscard]] QCoro::Task<void> loadAccounts(bool refresh = false);
    // Toggles a platform, drops selected accounts of platforms no longer selected, reloads.
    void togglePlatform(const QString& code);
    // Toggles an account; nothing is reloaded.
    void toggleAccount(const QString& key);
    [[nodiscard]] QCoro::Task<void> loadConversations();

Q_SIGNALS:
    void changed();

private:
    struct CacheEntry {
        QList<SocialConversation> conversations;
        qint64 fetchedAt = 0;
    };
    [[nodiscard]] bool isFresh(const QString& key) const;
    [[nodiscard]] QCoro::Task<QList<SocialConversation>> fetchForAccount(SMAccount account);
    [[nodiscard]] QCoro::Task<QList<SocialConversation>> fetchWhatsApp();
    void mergeAndUpdate(const QList<SocialConversation>& list, quint64 generation);
    [[nodiscard]] const SMAccount* firstWhatsApp() const;
    [[nodiscard]] static std::optional<QString> firstPhoneOf(const SMAccount& account);

    bool m_accountsLoading = true;
    std::optional<QString> m_accountsError;
    QList<SMAccount> m_accounts;
    QStringList m_platforms;
    QStringList m_accountKeys;
    QList<SocialConversation> m_conversations;
    bool m_conversationsLoading = false;
    quint64 m_generation = 0;
    QHash<QString, CacheEntry> m_cache;
};

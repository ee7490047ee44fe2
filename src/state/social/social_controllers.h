#pragma once

#include "models/social_accounts.h"
#include "services/net/request_scope.h"
#include "state/social/social_rules.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The controllers of the channel activity screens. Each owns its requests: destroying it (its
// page closed) aborts what still runs, and nothing is applied or announced after. UI thread only.

// The connected accounts grid: the accounts of the "SOCIAL" category and the platform filter.
class YourActivityController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, empty, content };

    explicit YourActivityController(QObject* parent = nullptr);
    ~YourActivityController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<SMAccount>& accounts() const { return m_accounts; }
    // The chosen upper-case platforms in the order they were chosen; none means all.
    [[nodiscard]] const QStringList& selected() const { return m_selected; }
    [[nodiscard]] QList<SMAccount> shownAccounts() const;

    // Adds the key when absent, removes it when present; an empty key is ignored.
    void togglePlatform(const QString& key);

    // With `refresh` the screen goes back to loading first; the accounts read before stay but
    // are not shown while the error is set.
    QCoro::Task<void> load(bool refresh = false);

Q_SIGNALS:
    void changed();

private:
    PendingRequest m_load;
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<SMAccount> m_accounts;
    QStringList m_selected;
};

// One connected Facebook page or Instagram account: its profile and its posts, loaded
// together, each with its own flag and error. Any other platform loads nothing.
class AccountDetailController final : public QObject {
    Q_OBJECT
public:
    AccountDetailController(QString platform, QString platformUserId,
                            std::optional<QString> focusPostId, QObject* parent = nullptr);
    ~AccountDetailController() override;

    [[nodiscard]] const QString& platform() const { return m_platform; }
    [[nodiscard]] const QString& platformUserId() const { return m_platformUserId; }
    [[nodiscard]] const std::optional<QString>& focusPostId() const { return m_focusPostId; }
    [[nodiscard]] bool isSupported() const { return SocialRules::isSupported(m_platform); }

    [[nodiscard]] bool isProfileLoading() const { return m_profileLoading; }
    [[nodiscard]] const std::optional<QString>& profileError() const { return m_profileError; }
    [[nodiscard]] const std::optional<SocialRules::ProfileView>& profile() const
    {
        return m_profile;
    }
    [[nodiscard]] bool arePostsLoading() const { return m_postsLoading; }
    [[nodiscard]] const std::optional<QString>& postsError() const { return m_postsError; }
    [[nodiscard]] const QList<SocialRules::PostSource>& posts() const { return m_posts; }
    // Raised every time a new list of posts arrives (the list collapses its open post).
    [[nodiscard]] quint64 postsRevision() const { return m_postsRevision; }

    // Starts both loads (not awaited) when the platform is supported.
    void open();
    QCoro::Task<void> loadProfile();
    QCoro::Task<void> loadPosts();
    // Both again, in one change; ends when both have ended.
    QCoro::Task<void> refresh();
    void retryProfile();
    void retryPosts();

Q_SIGNALS:
    void changed();

private:
    QString m_platform;
    QString m_platformUserId;
    std::optional<QString> m_focusPostId;
    PendingRequest m_profileLoad;
    PendingRequest m_postsLoad;
    bool m_profileLoading = true;
    bool m_postsLoading = true;
    std::optional<QString> m_profileError;
    std::optional<QString> m_postsError;
    std::optional<SocialRules::ProfileView> m_profile;
    QList<SocialRules::PostSource> m_posts;
    quint64 m_postsRevision = 0;
};

// The posts list's own state: which post is open, its comments and their order, moderation,
// and the focus a deep link asks for. Without an account id (a tracked public page) nothing
// opens and nothing is loaded. A comments load for a post that is no longer open is dropped.
class PostCommentsController final : public QObject {
    Q_OBJECT
public:
    PostCommentsController(QString platform, std::optional<QString> platformUserId,
                           QObject* parent = nullptr);
    ~PostCommentsController() override;

    [[nodiscard]] bool hasAuth() const { return m_platformUserId.has_value(); }
    [[nodiscard]] bool isFacebook() const { return SocialRules::isFacebook(m_platform); }
    [[nodiscard]] const QString& platform() const { return m_platform; }
    [[nodiscard]] const std::optional<QString>& platformUserId() const { return m_platformUserId; }
    [[nodiscard]] const std::optional<QString>& expandedId() const { return m_expandedId; }
    [[nodiscard]] bool areCommentsLoading() const { return m_commentsLoading; }
    [[nodiscard]] const QList<SocialRules::CommentView>& comments() const { return m_comments; }
    [[nodiscard]] QList<SocialRules::CommentView> sortedComments() const;
    [[nodiscard]] bool newestFirst() const { return m_newestFirst; }
    void flipOrder();

    // The caller's parameters changed: a new revision of the posts collapses the open post, and
    // with a new focus id the focus may apply again. Then applies the focus when it can: returns
    // the index of the post it opened (the caller scrolls it into view), else none.
    std::optional<int> update(const QList<SocialRules::NormalizedPost>& posts, quint64 revision,
                              bool loading, const std::optional<QString>& focusPostId);

    // Opens the post (loading its comments), or closes it when it is the open one.
    void togglePost(const QString& postId);
    QCoro::Task<void> loadComments(QString postId);

    // Moderation of a comment of the open post; each shows its notice.
    QCoro::Task<void> setHidden(QString commentId, bool hidden);
    // Run after the user confirmed.
    QCoro::Task<void> remove(QString commentId);
    // True when the reply went out (shown as "You" until the next load); false keeps the draft.
    QCoro::Task<bool> reply(QString commentId, QString message);

Q_SIGNALS:
    void changed();
    // A toast for the user: the text and whether it reports a failure.
    void notice(const QString& text, bool error);

private:
    QString m_platform;
    std::optional<QString> m_platformUserId;
    PendingRequest m_commentsLoad;
    RequestScope m_moderation;
    std::optional<QString> m_expandedId;
    bool m_commentsLoading = false;
    QList<SocialRules::CommentView> m_comments;
    bool m_newestFirst = true;
    std::optional<QString> m_appliedFocus;
    std::optional<quint64> m_revision;
    std::optional<QString> m_focus;
};

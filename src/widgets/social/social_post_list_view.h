#pragma once

#include "state/social/social_controllers.h"
#include "state/social/social_rules.h"
#include "widgets/social/comment_tile.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class LazyListView;
class QVariantAnimation;

// The "Recent Posts" of one account or tracked page in one lazily built list: placeholder cards
// while loading, the error card with "Retry", "No posts yet", or the heading over one card per
// post; the open post's comments follow it as rows of their own (the order switch, then each
// comment with its replies indented), so that hundreds of comments cost only the rows on screen.
// The caller's header (the profile) stands first. Interactive through its PostCommentsController
// when that has an account id; read-only otherwise.
class SocialPostListView final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Not owned; outlives the view.
        PostCommentsController* comments = nullptr;
        // Built again whenever its row comes into view; none for no header.
        std::function<QWidget*()> header;
        std::function<void()> onRetry;
        // Shown for a post with an account id or its own metrics.
        std::function<void(const SocialRules::NormalizedPost& post)> openInsights;
        std::function<void(const QStringList& images, int index)> openImages;
        // Only called with an http(s) address.
        std::function<void(const QString& url)> openVideo;
        // Asks "Delete comment?"; true to go on.
        std::function<QCoro::Task<bool>()> confirmDelete;
        // Ends when the caller's refresh has ended; none for no pull to refresh.
        std::function<QCoro::Task<void>()> onRefresh;
        // The clock of the ages shown (now by default).
        std::function<Timestamp()> now;
    };

    struct Posts {
        QList<SocialRules::PostSource> posts;
        // Raised by the caller for each new list of posts.
        quint64 revision = 0;
        bool loading = false;
        std::optional<QString> error;
        std::optional<QString> focusPostId;
    };

    explicit SocialPostListView(Environment environment, QWidget* parent = nullptr);
    ~SocialPostListView() override;

    void setPosts(Posts posts);
    // The header's content changed: its row is built again.
    void refreshHeader();

    [[nodiscard]] LazyListView* list() const { return m_list; }
    [[nodiscard]] const QList<SocialRules::NormalizedPost>& normalizedPosts() const
    {
        return m_normalized;
    }
    // The row of the post's card; -1 when it has none.
    [[nodiscard]] int rowOfPost(const QString& postId) const;
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    // The draft under a comment (empty when none).
    [[nodiscard]] CommentDraft draftOf(const QString& commentId) const
    {
        return m_drafts.value(commentId);
    }
    // Runs the send of the reply field under the comment (as its send button does).
    QCoro::Task<void> sendReply(QString commentId);
    // As the tile's "Reply"/"Cancel" and typing do.
    void toggleReply(const QString& commentId);
    void editDraft(const QString& commentId, const QString& text);
    // As "Delete" does: asks, then deletes.
    QCoro::Task<void> deleteComment(QString commentId);

Q_SIGNALS:
    // The focus post's card was scrolled into view (after its animation).
    void focusScrolled(int row);

private:
    enum class RowKind {
        header,
        placeholder,
        error,
        empty,
        heading,
        post,
        spinner,
        noComments,
        sortRow,
        comment,
        reply
    };
    struct Row {
        RowKind kind;
        int post = -1;
        int comment = -1;
        int reply = -1;
        // A post's card: whether it is the open one.
        bool expanded = false;
    };

    // With `everything`, every row is built again; otherwise the rows that show the same as
    // before (the header, the heading and the cards whose open state stayed) keep their widgets
    // and only the changed stretch between them is built again.
    void rebuildRows(bool everything = false);
    [[nodiscard]] static bool sameRow(const Row& a, const Row& b);
    QWidget* buildRow(int index);
    QWidget* buildPost(int post);
    QWidget* buildComment(const SocialRules::CommentView& comment, bool nested, int gapBelow);
    void scrollToFocus(int post);
    [[nodiscard]] Timestamp now() const;

    Environment m_env;
    QPointer<PostCommentsController> m_comments;
    LazyListView* m_list = nullptr;
    Posts m_posts;
    QList<SocialRules::NormalizedPost> m_normalized;
    QList<SocialRules::CommentView> m_sorted;
    std::vector<Row> m_rows;
    QHash<QString, CommentDraft> m_drafts;
    QPointer<QVariantAnimation> m_scroll;
};

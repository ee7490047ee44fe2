#include "widgets/social/social_post_list_view.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/social/post_card.h"
#include "widgets/social/social_parts.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kPostListBand = 800;
constexpr int kPostGap = 16;

// A row of the list with space below it (the gap between cards).
QWidget* postListSpaced(QWidget* child, int below, int left = 0)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, 0, 0, below);
    layout->addWidget(child);
    return box;
}

QWidget* postListPlaceholder()
{
    auto* card = new SocialCardSurface(16);
    auto* column = new QVBoxLayout(card);
    card->setPadding(QMarginsF(16, 16, 16, 16));
    column->setSpacing(10);
    column->addWidget(SocialParts::skeleton(0, 14, 4));
    column->addWidget(SocialParts::skeleton(200, 14, 4));
    return card;
}

} // namespace

SocialPostListView::SocialPostListView(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_comments(m_env.comments)
{
    setObjectName(u"SocialPostListView"_s);
    m_list = new LazyListView;
    m_list->setObjectName(u"socialPostRows"_s);
    m_list->setPadding(QMarginsF(24, 20, 24, 24));
    m_list->setBandRule([](double available) { return std::min(available, kPostListBand); });
    m_list->setRowBuilder([this](int index) { return buildRow(index); });
    if (m_env.onRefresh) {
        m_list->setOnRefresh(m_env.onRefresh);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    if (m_comments) {
        connect(m_comments, &PostCommentsController::changed, this, [this] { rebuildRows(); });
        connect(m_comments, &PostCommentsController::notice, this,
                [this](const QString& text, bool error) {
                    showToast(this, text, {}, error ? ToastVariant::error : ToastVariant::success,
                              error ? std::chrono::seconds(3) : std::chrono::seconds(2));
                });
    }
    rebuildRows(true);
}

SocialPostListView::~SocialPostListView() = default;

Timestamp SocialPostListView::now() const
{
    return m_env.now ? m_env.now() : Timestamp::now();
}

void SocialPostListView::setPosts(Posts posts)
{
    const bool everything = posts.revision != m_posts.revision ||
                            posts.loading != m_posts.loading || posts.error != m_posts.error;
    m_posts = std::move(posts);
    m_normalized = SocialRules::normalizePosts(m_posts.posts);
    std::optional<int> focused;
    if (m_comments) {
        const QSignalBlocker quiet(m_comments);
        focused = m_comments->update(m_normalized, m_posts.revision, m_posts.loading,
                                     m_posts.focusPostId);
    }
    rebuildRows(everything);
    if (focused) {
        const int post = *focused;
        QPointer<SocialPostListView> self(this);
        QTimer::singleShot(0, this, [self, post] {
            if (self) {
                self->scrollToFocus(post);
            }
        });
    }
}

void SocialPostListView::refreshHeader()
{
    if (m_env.header && !m_rows.empty()) {
        m_list->rebuildRow(0);
    }
}

int SocialPostListView::rowOfPost(const QString& postId) const
{
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const Row& row = m_rows.at(i);
        if (row.kind == RowKind::post && m_normalized.at(row.post).id == postId) {
            return i;
        }
    }
    return -1;
}

bool SocialPostListView::sameRow(const Row& a, const Row& b)
{
    switch (a.kind) {
    case RowKind::header:
    case RowKind::placeholder:
    case RowKind::error:
    case RowKind::empty:
    case RowKind::heading:
        return b.kind == a.kind;
    case RowKind::post:
        return b.kind == a.kind && b.post == a.post && b.expanded == a.expanded;
    case RowKind::spinner:
    case RowKind::noComments:
    case RowKind::sortRow:
    case RowKind::comment:
    case RowKind::reply:
        break;
    }
    return false;
}

void SocialPostListView::rebuildRows(bool everything)
{
    const std::vector<Row> previous = std::move(m_rows);
    const int before = int(previous.size());
    m_rows.clear();
    if (m_env.header) {
        m_rows.push_back({RowKind::header});
    }
    if (m_posts.loading) {
        for (int i = 0; i < 3; ++i) {
            m_rows.push_back({RowKind::placeholder});
        }
    } else if (m_posts.error) {
        m_rows.push_back({RowKind::error});
    } else if (m_normalized.isEmpty()) {
        m_rows.push_back({RowKind::empty});
    } else {
        m_rows.push_back({RowKind::heading});
        const std::optional<QString> expanded =
            m_comments ? m_comments->expandedId() : std::nullopt;
        m_sorted.clear();
        for (int post = 0; post < m_normalized.size(); ++post) {
            const bool open = expanded && m_normalized.at(post).id == *expanded;
            m_rows.push_back({RowKind::post, post, -1, -1, open});
            if (!open) {
                continue;
            }
            if (m_comments->areCommentsLoading()) {
                m_rows.push_back({RowKind::spinner, post});
                continue;
            }
            m_sorted = m_comments->sortedComments();
            if (m_sorted.isEmpty()) {
                m_rows.push_back({RowKind::noComments, post});
                continue;
            }
            m_rows.push_back({RowKind::sortRow, post});
            for (int c = 0; c < m_sorted.size(); ++c) {
                m_rows.push_back({RowKind::comment, post, c});
                for (int r = 0; r < m_sorted.at(c).replies.size(); ++r) {
                    m_rows.push_back({RowKind::reply, post, c, r});
                }
            }
        }
    }
    const int after = int(m_rows.size());
    if (everything) {
        m_list->replaceRows(0, before, after);
        return;
    }
    int head = 0;
    while (head < before && head < after && sameRow(previous.at(head), m_rows.at(head))) {
        ++head;
    }
    int tail = 0;
    while (tail < before - head && tail < after - head &&
           sameRow(previous.at(before - 1 - tail), m_rows.at(after - 1 - tail))) {
        ++tail;
    }
    if (head == before && head == after) {
        return;
    }
    m_list->replaceRows(head, before - head - tail, after - head - tail);
}

QWidget* SocialPostListView::buildRow(int index)
{
    if (index < 0 || index >= int(m_rows.size())) {
        return new QWidget;
    }
    const Row& row = m_rows.at(index);
    switch (row.kind) {
    case RowKind::header: {
        QWidget* header = m_env.header();
        return postListSpaced(header ? header : new QWidget, 20);
    }
    case RowKind::placeholder:
        return postListSpaced(postListPlaceholder(), kPostGap);
    case RowKind::error: {
        auto* card = new SocialCardSurface(16);
        card->setObjectName(u"postsError"_s);
        auto* line = new QHBoxLayout(card);
        card->setPadding(QMarginsF(16, 12, 12, 12));
        line->setSpacing(10);
        line->addWidget(new LineIconView(AppIcons::triangleExclamationPoint, 20,
                                         SocialParts::fixed(AppTheme::warningClr(this))));
        line->addWidget(
            SocialParts::text(*m_posts.error, TextStyles::cardText, AppTheme::txtPrimary), 1);
        auto retry = m_env.onRetry;
        auto* button = new TextActionButton(
            u"Retry"_s, TextStyles::labelStrong,
            [](const QWidget* w) { return AppTheme::tokens(w).accent; },
            [retry] {
                if (retry) {
                    retry();
                }
            });
        button->setAccessibleName(u"Retry"_s);
        button->setObjectName(u"postsRetry"_s);
        line->addWidget(button);
        return card;
    }
    case RowKind::empty:
        return new ElegantEmptyState({.icon = AppIcons::newspaper, .title = u"No posts yet"_s});
    case RowKind::heading: {
        TextStyle style = TextStyles::rowHeading.withWeight(700);
        style.letterSpacing = 0.5;
        auto* heading = SocialParts::text(u"Recent Posts"_s, style, AppTheme::txtPrimary, true);
        return postListSpaced(heading, 12);
    }
    case RowKind::post:
        return postListSpaced(buildPost(row.post),
                              index + 1 < int(m_rows.size()) &&
                                      m_rows.at(index + 1).kind != RowKind::post
                                  ? 4
                                  : kPostGap);
    case RowKind::spinner: {
        auto* spinner = new IndeterminateSpinner(18, 2);
        spinner->setColor(AppTheme::tokens(this).accent);
        auto* box = new QWidget;
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(16, 8, 0, kPostGap);
        layout->addWidget(spinner);
        layout->addStretch(1);
        box->setObjectName(u"commentsLoading"_s);
        return box;
    }
    case RowKind::noComments:
        return postListSpaced(
            SocialParts::text(u"No comments"_s, TextStyles::cardText, AppTheme::txtTertiary, true),
            kPostGap, 16);
    case RowKind::sortRow: {
        auto* box = new QWidget;
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(16, 4, 0, 4);
        layout->addWidget(SocialParts::text(SocialRules::commentCountText(int(m_sorted.size())),
                                            TextStyles::labelStrong, AppTheme::txtSecondary, true),
                          1);
        const bool newest = m_comments && m_comments->newestFirst();
        QPointer<PostCommentsController> comments = m_comments;
        auto* flip = new TextActionButton(
            newest ? u"Newest first"_s : u"Oldest first"_s, TextStyles::labelSmallStrong,
            [](const QWidget* w) { return AppTheme::tokens(w).accent; },
            [comments] {
                if (comments) {
                    comments->flipOrder();
                }
            });
        flip->setObjectName(u"commentsOrder"_s);
        flip->setAccessibleName(newest ? u"Newest first"_s : u"Oldest first"_s);
        layout->addWidget(flip);
        return box;
    }
    case RowKind::comment:
    case RowKind::reply: {
        const SocialRules::CommentView& top = m_sorted.at(row.comment);
        const bool nested = row.kind == RowKind::reply;
        const bool last =
            index + 1 >= int(m_rows.size()) || (m_rows.at(index + 1).kind != RowKind::comment &&
                                                m_rows.at(index + 1).kind != RowKind::reply);
        return buildComment(nested ? top.replies.at(row.reply) : top, nested, last ? kPostGap : 0);
    }
    }
    return new QWidget;
}

QWidget* SocialPostListView::buildPost(int index)
{
    const SocialRules::NormalizedPost& post = m_normalized.at(index);
    PostCard::Params params;
    params.post = post;
    params.now = now();
    const bool auth = m_comments && m_comments->hasAuth();
    params.expanded = m_comments && m_comments->expandedId() == post.id;
    QPointer<PostCommentsController> comments = m_comments;
    const QString id = post.id;
    if (auth) {
        params.onTap = [comments, id] {
            if (comments) {
                comments->togglePost(id);
            }
        };
    }
    if ((auth || post.metrics) && m_env.openInsights) {
        params.onInsights = [open = m_env.openInsights, post] { open(post); };
    }
    const QStringList images = SocialRules::postImages(post);
    if (m_env.openImages) {
        params.openImage = [open = m_env.openImages, images](int at) { open(images, at); };
    }
    const QString video = post.videoUrl.value_or(QString());
    if (m_env.openVideo && SocialRules::isWebAddress(video)) {
        params.openVideo = [open = m_env.openVideo, video] { open(video); };
    }
    auto* card = new PostCard(std::move(params));
    card->setProperty("postId", id);
    return card;
}

QWidget* SocialPostListView::buildComment(const SocialRules::CommentView& comment, bool nested,
                                          int gapBelow)
{
    CommentTile::Params params;
    params.inset = 16;
    params.gapBelow = gapBelow;
    params.comment = comment;
    params.nested = nested;
    params.now = now();
    params.draft = m_drafts.value(comment.id);
    QPointer<SocialPostListView> self(this);
    const QString id = comment.id;
    if (!nested && !comment.isLocal()) {
        params.onToggleReply = [self, id] {
            if (self) {
                self->toggleReply(id);
            }
        };
        params.onDraftEdited = [self, id](const QString& text) {
            if (self) {
                self->editDraft(id, text);
            }
        };
        params.onSend = [self, id] {
            if (self) {
                AsyncErrors::detach(self->sendReply(id));
            }
        };
    }
    if (!comment.isLocal()) {
        QPointer<PostCommentsController> comments = m_comments;
        const bool hidden = comment.hidden;
        params.onHide = [comments, id, hidden] {
            if (comments) {
                AsyncErrors::detach(comments->setHidden(id, !hidden));
            }
        };
        params.onDelete = [self, id] {
            if (self) {
                AsyncErrors::detach(self->deleteComment(id));
            }
        };
    }
    return new CommentTile(std::move(params));
}

void SocialPostListView::toggleReply(const QString& commentId)
{
    CommentDraft& draft = m_drafts[commentId];
    draft.open = !draft.open;
    rebuildRows();
}

void SocialPostListView::editDraft(const QString& commentId, const QString& text)
{
    m_drafts[commentId].text = text;
}

QCoro::Task<void> SocialPostListView::sendReply(QString commentId)
{
    const QString message = m_drafts.value(commentId).text.trimmed();
    if (message.isEmpty() || !m_comments || m_drafts.value(commentId).sending) {
        co_return;
    }
    m_drafts[commentId].sending = true;
    rebuildRows();
    QPointer<SocialPostListView> self(this);
    auto running = m_comments->reply(commentId, message);
    const bool sent = co_await std::move(running);
    if (!self) {
        co_return;
    }
    CommentDraft& draft = m_drafts[commentId];
    draft.sending = false;
    if (sent) {
        draft = CommentDraft();
    }
    rebuildRows();
}

QCoro::Task<void> SocialPostListView::deleteComment(QString commentId)
{
    if (!m_env.confirmDelete || !m_comments) {
        co_return;
    }
    QPointer<SocialPostListView> self(this);
    auto asking = m_env.confirmDelete();
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed || !m_comments) {
        co_return;
    }
    auto running = m_comments->remove(commentId);
    co_await std::move(running);
}

void SocialPostListView::scrollToFocus(int post)
{
    const int row =
        post >= 0 && post < m_normalized.size() ? rowOfPost(m_normalized.at(post).id) : -1;
    if (row < 0) {
        return;
    }
    m_list->layoutNow();
    const double target = std::clamp(m_list->rowBox(row).top() - 0.1 * m_list->viewport()->height(),
                                     0.0, m_list->maxScrollExtent());
    if (m_scroll) {
        m_scroll->stop();
        m_scroll->deleteLater();
    }
    auto* animation = new QVariantAnimation(this);
    m_scroll = animation;
    animation->setStartValue(m_list->scrollOffset());
    animation->setEndValue(target);
    animation->setDuration(350);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_list->scrollToOffset(value.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this,
            [this, row] { Q_EMIT focusScrolled(row); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

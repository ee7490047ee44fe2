#include "state/social/social_controllers.h"

#include "services/net/rest_call.h"
#include "services/rest/messaging/sm_account_service.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"

#include <QLoggingCategory>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<QList<SocialRules::CommentView>> socialCommentsOf(bool facebook, QString accountId,
                                                              QString postId)
{
    QList<SocialRules::CommentView> out;
    if (facebook) {
        auto call = SMAccountService::getFacebookComments(accountId, postId);
        const QList<FacebookComment> comments = co_await std::move(call);
        for (const FacebookComment& comment : comments) {
            out.append(SocialRules::fromFacebookComment(comment));
        }
    } else {
        auto call = SMAccountService::getInstagramComments(accountId, postId);
        const QList<InstagramComment> comments = co_await std::move(call);
        for (const InstagramComment& comment : comments) {
            out.append(SocialRules::fromInstagramComment(comment));
        }
    }
    co_return out;
}

QCoro::Task<SocialRules::ProfileView> socialProfileOf(bool facebook, QString id)
{
    if (facebook) {
        auto call = SMAccountService::getFacebookProfile(id);
        const FacebookProfile profile = co_await std::move(call);
        co_return SocialRules::facebookProfileView(profile);
    }
    auto call = SMAccountService::getInstagramProfile(id);
    const InstagramProfile profile = co_await std::move(call);
    co_return SocialRules::instagramProfileView(profile);
}

QCoro::Task<QList<SocialRules::PostSource>> socialPostsOf(bool facebook, QString id)
{
    QList<SocialRules::PostSource> out;
    if (facebook) {
        auto call = SMAccountService::getFacebookPosts(id);
        const QList<FacebookPost> posts = co_await std::move(call);
        for (const FacebookPost& post : posts) {
            out.append(post);
        }
    } else {
        auto call = SMAccountService::getInstagramPosts(id);
        const QList<InstagramPost> posts = co_await std::move(call);
        for (const InstagramPost& post : posts) {
            out.append(post);
        }
    }
    co_return out;
}

} // namespace

// --- YourActivityController --------------------------------------------------------------------

YourActivityController::YourActivityController(QObject* parent)
    : QObject(parent)
{
}

YourActivityController::~YourActivityController() = default;

YourActivityController::Phase YourActivityController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    if (m_error) {
        return Phase::error;
    }
    return m_accounts.isEmpty() ? Phase::empty : Phase::content;
}

QList<SMAccount> YourActivityController::shownAccounts() const
{
    return SocialRules::filteredAccounts(m_accounts, m_selected);
}

void YourActivityController::togglePlatform(const QString& key)
{
    if (key.isEmpty()) {
        return;
    }
    if (!m_selected.removeOne(key)) {
        m_selected.append(key);
    }
    Q_EMIT changed();
}

QCoro::Task<void> YourActivityController::load(bool refresh)
{
    if (refresh) {
        m_loading = true;
        m_error.reset();
        Q_EMIT changed();
    }
    auto running = m_load.run([] { return SMAccountService::getAccounts(u"SOCIAL"_s); });
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = u"Failed to load accounts"_s;
    } else {
        m_accounts = std::move(outcome.value());
    }
    m_loading = false;
    Q_EMIT changed();
}

// --- AccountDetailController -------------------------------------------------------------------

AccountDetailController::AccountDetailController(QString platform, QString platformUserId,
                                                 std::optional<QString> focusPostId,
                                                 QObject* parent)
    : QObject(parent)
    , m_platform(std::move(platform))
    , m_platformUserId(std::move(platformUserId))
    , m_focusPostId(focusPostId && !focusPostId->isEmpty() ? std::move(focusPostId) : std::nullopt)
{
}

AccountDetailController::~AccountDetailController() = default;

void AccountDetailController::open()
{
    if (!isSupported()) {
        return;
    }
    AsyncErrors::detach(loadProfile());
    AsyncErrors::detach(loadPosts());
}

QCoro::Task<void> AccountDetailController::loadProfile()
{
    const bool facebook = SocialRules::isFacebook(m_platform);
    const QString id = m_platformUserId;
    auto running = m_profileLoad.run([facebook, id] { return socialProfileOf(facebook, id); });
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        const QString error = RestCall::messageText(outcome.error());
        qCWarning(lcConnectors).noquote() << "[AccountDetail] Profile load error:" << error;
        m_profileError = SocialRules::profileErrorText(error);
    } else {
        m_profile = std::move(outcome.value());
    }
    m_profileLoading = false;
    Q_EMIT changed();
}

QCoro::Task<void> AccountDetailController::loadPosts()
{
    const bool facebook = SocialRules::isFacebook(m_platform);
    const QString id = m_platformUserId;
    auto running = m_postsLoad.run([facebook, id] { return socialPostsOf(facebook, id); });
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        qCWarning(lcConnectors).noquote()
            << "[AccountDetail] Posts load error:" << RestCall::messageText(outcome.error());
        m_postsError = u"Could not load posts"_s;
    } else {
        m_posts = std::move(outcome.value());
        ++m_postsRevision;
    }
    m_postsLoading = false;
    Q_EMIT changed();
}

QCoro::Task<void> AccountDetailController::refresh()
{
    m_profileLoading = true;
    m_postsLoading = true;
    m_profileError.reset();
    m_postsError.reset();
    Q_EMIT changed();
    auto profile = loadProfile();
    auto posts = loadPosts();
    co_await std::move(profile);
    co_await std::move(posts);
}

void AccountDetailController::retryProfile()
{
    m_profileLoading = true;
    m_profileError.reset();
    Q_EMIT changed();
    AsyncErrors::detach(loadProfile());
}

void AccountDetailController::retryPosts()
{
    m_postsLoading = true;
    m_postsError.reset();
    Q_EMIT changed();
    AsyncErrors::detach(loadPosts());
}

// --- PostCommentsController --------------------------------------------------------------------

PostCommentsController::PostCommentsController(QString platform,
                                               std::optional<QString> platformUserId,
                                               QObject* parent)
    : QObject(parent)
    , m_platform(std::move(platform))
    , m_platformUserId(std::move(platformUserId))
{
}

PostCommentsController::~PostCommentsController() = default;

QList<SocialRules::CommentView> PostCommentsController::sortedComments() const
{
    return SocialRules::sortedComments(m_comments, m_newestFirst);
}

void PostCommentsController::flipOrder()
{
    m_newestFirst = !m_newestFirst;
    Q_EMIT changed();
}

std::optional<int> PostCommentsController::update(const QList<SocialRules::NormalizedPost>& posts,
                                                  quint64 revision, bool loading,
                                                  const std::optional<QString>& focusPostId)
{
    if (m_revision && *m_revision != revision) {
        m_commentsLoad.cancel();
        m_expandedId.reset();
        m_comments.clear();
        m_commentsLoading = false;
        if (focusPostId != m_focus) {
            m_appliedFocus.reset();
        }
    }
    m_revision = revision;
    m_focus = focusPostId;
    if (!focusPostId || focusPostId->isEmpty() || m_appliedFocus == focusPostId || !hasAuth() ||
        loading || posts.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<int> index = SocialRules::focusIndex(posts, *focusPostId);
    if (!index) {
        return std::nullopt;
    }
    m_appliedFocus = focusPostId;
    m_expandedId = posts.at(*index).id;
    AsyncErrors::detach(loadComments(*m_expandedId));
    return index;
}

void PostCommentsController::togglePost(const QString& postId)
{
    if (!hasAuth()) {
        return;
    }
    if (m_expandedId == postId) {
        m_commentsLoad.cancel();
        m_expandedId.reset();
        m_comments.clear();
        m_commentsLoading = false;
        Q_EMIT changed();
        return;
    }
    m_expandedId = postId;
    AsyncErrors::detach(loadComments(postId));
}

QCoro::Task<void> PostCommentsController::loadComments(QString postId)
{
    if (!hasAuth()) {
        co_return;
    }
    m_commentsLoading = true;
    m_comments.clear();
    Q_EMIT changed();
    const bool facebook = isFacebook();
    const QString accountId = *m_platformUserId;
    auto running = m_commentsLoad.run(
        [facebook, accountId, postId] { return socialCommentsOf(facebook, accountId, postId); });
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    m_commentsLoading = false;
    // A load that outlived its post's expansion shows nothing under another post.
    if (m_expandedId == postId && outcome.succeeded()) {
        m_comments = std::move(outcome.value());
    }
    Q_EMIT changed();
}

QCoro::Task<void> PostCommentsController::setHidden(QString commentId, bool hidden)
{
    if (!hasAuth() || commentId.startsWith(u"reply_")) {
        co_return;
    }
    const bool facebook = isFacebook();
    const QString accountId = *m_platformUserId;
    auto running = m_moderation.run([facebook, accountId, commentId, hidden] {
        return facebook ? SMAccountService::hideFacebookComment(accountId, commentId, hidden)
                        : SMAccountService::hideInstagramComment(accountId, commentId, hidden);
    });
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        Q_EMIT notice(hidden ? u"Failed to hide comment"_s : u"Failed to unhide comment"_s, true);
        co_return;
    }
    if (m_expandedId) {
        AsyncErrors::detach(loadComments(*m_expandedId));
    }
    Q_EMIT notice(hidden ? u"Comment hidden"_s : u"Comment visible"_s, false);
}

QCoro::Task<void> PostCommentsController::remove(QString commentId)
{
    if (!hasAuth() || commentId.startsWith(u"reply_")) {
        co_return;
    }
    const bool facebook = isFacebook();
    const QString accountId = *m_platformUserId;
    auto running = m_moderation.run([facebook, accountId, commentId] {
        return facebook ? SMAccountService::deleteFacebookComment(accountId, commentId)
                        : SMAccountService::deleteInstagramComment(accountId, commentId);
    });
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        Q_EMIT notice(u"Failed to delete comment"_s, true);
        co_return;
    }
    // A deleted reply leaves its parent at once, as a deleted comment leaves the list.
    const auto gone = [&commentId](const SocialRules::CommentView& c) { return c.id == commentId; };
    m_comments.removeIf(gone);
    for (SocialRules::CommentView& comment : m_comments) {
        comment.replies.removeIf(gone);
    }
    Q_EMIT changed();
    Q_EMIT notice(u"Comment deleted"_s, false);
}

QCoro::Task<bool> PostCommentsController::reply(QString commentId, QString message)
{
    if (!hasAuth() || commentId.startsWith(u"reply_")) {
        co_return false;
    }
    const bool facebook = isFacebook();
    const QString accountId = *m_platformUserId;
    auto running = m_moderation.run([facebook, accountId, commentId, message] {
        return facebook ? SMAccountService::replyToFacebookComment(accountId, commentId, message)
                        : SMAccountService::replyToInstagramComment(accountId, commentId, message);
    });
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return false;
    }
    if (outcome.failed()) {
        Q_EMIT notice(u"Failed to send reply: "_s + RestCall::messageText(outcome.error()), true);
        co_return false;
    }
    m_comments.append(SocialRules::localReply(message, Timestamp::now()));
    Q_EMIT changed();
    Q_EMIT notice(u"Reply sent"_s, false);
    co_return true;
}

#include "state/social/review_controllers.h"

#include "services/rest/messaging/reviews_inbox_service.h"
#include "services/rest/social/review_draft_service.h"
#include "state/scope_context_view_model.h"
#include "state/social/review_rules.h"
#include "utils/async_errors.h"

using namespace Qt::Literals::StringLiterals;

// --- ReviewsListController ---------------------------------------------------------------------

ReviewsListController::ReviewsListController(ScopeContextViewModel* scope, QObject* parent)
    : QObject(parent)
    , m_scope(scope)
{
    if (scope) {
        connect(scope, &ScopeContextViewModel::changed, this, &ReviewsListController::scopeChanged);
    }
}

ReviewsListController::~ReviewsListController() = default;

std::optional<QString> ReviewsListController::currentScope() const
{
    if (!m_scope) {
        return std::nullopt;
    }
    return m_scope->currentSubjectId();
}

void ReviewsListController::open()
{
    if (m_opened) {
        return;
    }
    m_opened = true;
    m_subject = currentScope();
    AsyncErrors::detach(reload());
}

QCoro::Task<void> ReviewsListController::reload()
{
    m_opened = true;
    m_more.cancel();
    m_reviews.clear();
    m_cursor.reset();
    const std::optional<QString> provider = m_provider;
    const std::optional<int> rating = m_rating;
    const QString state = m_state;
    const std::optional<QString> subject = m_subject;
    auto running = m_first.run([provider, rating, state, subject] {
        return ReviewsService::listReviews(provider, rating, state, subject);
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        m_reviews = std::move(outcome.value().items);
        m_cursor = outcome.value().nextCursor;
    }
    Q_EMIT changed();
    // A scope change that came while loading is picked up now.
    if (currentScope() != m_subject) {
        scopeChanged();
    }
}

QCoro::Task<void> ReviewsListController::loadMore()
{
    if (isLoading() || isLoadingMore() || !m_cursor) {
        co_return;
    }
    const std::optional<QString> provider = m_provider;
    const std::optional<int> rating = m_rating;
    const QString state = m_state;
    const std::optional<QString> subject = m_subject;
    const std::optional<QString> cursor = m_cursor;
    auto running = m_more.run([provider, rating, state, subject, cursor] {
        return ReviewsService::listReviews(provider, rating, state, subject, cursor);
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        m_reviews.append(outcome.value().items);
        m_cursor = outcome.value().nextCursor;
    } else {
        m_cursor.reset();
    }
    Q_EMIT changed();
}

void ReviewsListController::scrolled(double offset, double maxExtent)
{
    if (maxExtent - offset < 200) {
        AsyncErrors::detach(loadMore());
    }
}

void ReviewsListController::setStateFilter(const QString& state)
{
    if (state.isEmpty() || state == m_state) {
        return;
    }
    m_state = state;
    AsyncErrors::detach(reload());
}

void ReviewsListController::setProviderFilter(const std::optional<QString>& provider)
{
    if (provider == m_provider) {
        return;
    }
    m_provider = provider;
    AsyncErrors::detach(reload());
}

void ReviewsListController::setRatingFilter(const std::optional<int>& rating)
{
    if (rating == m_rating) {
        return;
    }
    m_rating = rating;
    AsyncErrors::detach(reload());
}

void ReviewsListController::scopeChanged()
{
    const std::optional<QString> scope = currentScope();
    if (!m_opened || isLoading() || scope == m_subject) {
        return;
    }
    m_subject = scope;
    AsyncErrors::detach(reload());
}

// --- ReviewDetailController --------------------------------------------------------------------

ReviewDetailController::ReviewDetailController(QString provider, QString reviewId,
                                               std::function<bool()> canManage, QObject* parent)
    : QObject(parent)
    , m_provider(std::move(provider))
    , m_reviewId(std::move(reviewId))
    , m_canManage(std::move(canManage))
{
}

ReviewDetailController::~ReviewDetailController() = default;

ReviewDetailController::Phase ReviewDetailController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    return m_review ? Phase::content : Phase::unavailable;
}

std::optional<QString> ReviewDetailController::draftText() const
{
    if (!m_review || !m_review->draft) {
        return std::nullopt;
    }
    return m_review->draft->draftReplyText;
}

void ReviewDetailController::setReview(std::optional<Review> review)
{
    const std::optional<QString> before = draftText();
    m_review = std::move(review);
    const std::optional<QString> after = draftText();
    Q_EMIT changed();
    if (after && after != before) {
        Q_EMIT draftReplaced(*after);
    }
}

QCoro::Task<void> ReviewDetailController::load()
{
    const QString provider = m_provider;
    const QString id = m_reviewId;
    auto running =
        m_loadRequest.run([provider, id] { return ReviewsService::getReview(provider, id); });
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = u"Couldn't load this review."_s;
        Q_EMIT changed();
        co_return;
    }
    m_error = outcome.value() ? std::nullopt : std::optional<QString>(u"Review not found."_s);
    setReview(std::move(outcome.value()));
}

QCoro::Task<bool> ReviewDetailController::runAction(std::function<QCoro::Task<void>()> call,
                                                    QString failure)
{
    auto running = m_action.run(std::move(call));
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return false;
    }
    if (outcome.failed()) {
        Q_EMIT changed();
        Q_EMIT notice(failure, u"Please try again."_s, true);
        co_return false;
    }
    co_return true;
}

void ReviewDetailController::finishWith(const QString& title)
{
    m_finished = true;
    Q_EMIT changed();
    Q_EMIT notice(title, QString(), false);
    Q_EMIT finished();
}

QCoro::Task<void> ReviewDetailController::approve(QString fieldText)
{
    if (isBusy() || !m_review || !m_review->draft || !canManage() ||
        !ReviewRules::canApprove(fieldText)) {
        co_return;
    }
    const QString id = m_review->draft->pendingActionId;
    auto running = runAction([id, fieldText] { return ReviewDraftService::approve(id, fieldText); },
                             u"Could not post the reply"_s);
    const bool done = co_await std::move(running);
    if (done) {
        finishWith(u"Reply posted"_s);
    }
}

QCoro::Task<void> ReviewDetailController::skip()
{
    if (isBusy() || !m_review || !m_review->draft || !canManage()) {
        co_return;
    }
    const QString id = m_review->draft->pendingActionId;
    auto running = runAction([id] { return ReviewDraftService::skip(id); }, u"Could not skip"_s);
    const bool done = co_await std::move(running);
    if (done) {
        finishWith(u"Skipped"_s);
    }
}

QCoro::Task<void> ReviewDetailController::regenerate()
{
    if (isBusy() || !m_review || !m_review->draft || !canManage()) {
        co_return;
    }
    const QString id = m_review->draft->pendingActionId;
    auto running =
        runAction([id] { return ReviewDraftService::regenerate(id); }, u"Could not regenerate"_s);
    const bool done = co_await std::move(running);
    if (!done) {
        co_return;
    }
    const QString provider = m_provider;
    const QString reviewId = m_reviewId;
    auto reading = m_action.run(
        [provider, reviewId] { return ReviewsService::getReview(provider, reviewId); });
    auto fetched = co_await std::move(reading);
    if (fetched.dropped()) {
        co_return;
    }
    if (fetched.succeeded() && fetched.value()) {
        // The new draft replaces whatever was typed, also when its text is the old one.
        const std::optional<QString> text =
            fetched.value()->draft ? std::optional(fetched.value()->draft->draftReplyText)
                                   : std::nullopt;
        m_review = std::move(fetched.value());
        Q_EMIT changed();
        if (text) {
            Q_EMIT draftReplaced(*text);
        }
        co_return;
    }
    Q_EMIT changed();
    if (const std::optional<QString> text = draftText()) {
        Q_EMIT draftReplaced(*text);
    }
}

#include "state/onboarding/walker_controller.h"

#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/walker_flow.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <exception>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kWalkerErrorCap = 240;

// The failure's text form for the error view, capped: a service reply never shows in full.
QString walkerFailureText(const std::exception_ptr& error)
{
    QString text = AsyncErrors::describe(error);
    if (text.size() > kWalkerErrorCap) {
        text = text.left(kWalkerErrorCap) + QStringLiteral("…");
    }
    return text;
}

} // namespace

WalkerController::WalkerController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

void WalkerController::refresh()
{
    AsyncErrors::detach(runRefresh());
}

void WalkerController::back()
{
    if (isLoading()) {
        return;
    }
    AsyncErrors::detach(runBack());
}

void WalkerController::commit(Json outputs)
{
    if (!m_state || !m_state->currentSubstep || isLoading()) {
        return;
    }
    AsyncErrors::detach(runCommit(std::move(outputs)));
}

void WalkerController::introDone()
{
    AsyncErrors::detach(runIntroDone());
}

void WalkerController::reviewsDone()
{
    m_pendingReviews.clear();
    refresh();
}

QCoro::Task<void> WalkerController::runRefresh()
{
    m_error.reset();
    m_handedOver = false;
    const std::shared_ptr<const OnboardingWalkerApi> api = m_in.api;
    auto read = m_load.run([api] { return api->getState(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(read);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = walkerFailureText(outcome.error());
        Q_EMIT changed();
        co_return;
    }
    m_state = std::move(outcome.value());
    m_canGoBack = true;
    Q_EMIT stateRead();
    const WalkerFlow::Next next = WalkerFlow::nextAfterRead(*m_state);
    switch (next.kind) {
    case WalkerFlow::Next::Kind::finish:
        co_await runFinish();
        co_return;
    case WalkerFlow::Next::Kind::go:
        Q_EMIT navigate(next.route);
        // The loading view until the step's own page opens: the beat's inline card is not
        // built, so a research beat starts nothing here before its page's identity check.
        m_handedOver = true;
        break;
    case WalkerFlow::Next::Kind::stay:
        break;
    }
    Q_EMIT changed();
}

QCoro::Task<void> WalkerController::runFinish()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = m_in.api;
    auto complete = m_load.run([api] { return api->complete(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(complete);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        // A walk the service did not close is not reported as done: Retry reads the state
        // again and, with no beat left, completes again.
        m_error = QString::fromUtf8(kCompleteFailed);
        Q_EMIT changed();
        co_return;
    }
    m_handedOver = true;
    Q_EMIT finished(outcome.value());
}

QCoro::Task<void> WalkerController::runCommit(Json outputs)
{
    const WalkerCurrentSubstep beat = *m_state->currentSubstep;
    const std::shared_ptr<const OnboardingWalkerApi> api = m_in.api;
    auto send = m_load.run([api, outputs = std::move(outputs), beat]() mutable {
        return api->commitSubstep(std::move(outputs), beat.moduleId, beat.substepId);
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(send);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = QString::fromUtf8(kCommitFailed);
        Q_EMIT changed();
        co_return;
    }
    QList<PendingCategoryReview> reviews =
        PendingCategoryReview::listFromCommitReply(outcome.value());
    if (reviews.isEmpty()) {
        co_await runRefresh();
        co_return;
    }
    m_pendingReviews = std::move(reviews);
    Q_EMIT changed();
}

QCoro::Task<void> WalkerController::runBack()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = m_in.api;
    auto step = m_back.run([api] { return api->goBack(); });
    auto outcome = co_await std::move(step);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded() && !outcome.value()) {
        m_canGoBack = false;
        Q_EMIT backRefused();
        co_return;
    }
    co_await runRefresh();
}

QCoro::Task<void> WalkerController::runIntroDone()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = m_in.api;
    auto mark = m_load.run([api] { return api->markIntroComplete(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(mark);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        consolePrint(lcOnboarding(),
                     QStringLiteral("[OnboardingWalker] marking the introduction failed"));
    }
    co_await runRefresh();
}

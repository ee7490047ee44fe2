#include "state/supporters/support_join_controller.h"

#include "models/confirm_support_request.h"
#include "state/supporters/supporter_failure.h"

#include <utility>

namespace {

const QString kCardNotFound =
    QStringLiteral("Card not found. Please check the link and try again.");

} // namespace

SupportJoinController::SupportJoinController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

SupportJoinController::~SupportJoinController()
{
    blockSignals(true);
    m_load.cancel();
    m_action.cancel();
    m_session.cancelAll();
    blockSignals(false);
}

SupportJoinController::Phase SupportJoinController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    if (m_error) {
        return Phase::error;
    }
    return m_confirmed ? Phase::confirmed : Phase::initial;
}

QString SupportJoinController::leaderName() const
{
    return m_card && m_card->leader() ? m_card->leader()->name() : QString();
}

QCoro::Task<void> SupportJoinController::load()
{
    auto loading = m_load.run([this] { return m_in.repository.getMorvestaCardById(m_in.cardId); });
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = SupporterFailure::mentions(outcome.error(), QStringLiteral("404"))
                      ? kCardNotFound
                      : QStringLiteral("Failed to load card. Please try again.");
    } else if (!outcome.value() || !outcome.value()->leader()) {
        // The page names the leader everywhere: a card without one cannot be joined.
        m_card.reset();
        m_error = kCardNotFound;
    } else {
        m_card = std::move(outcome.value());
    }
    Q_EMIT changed();
}

QCoro::Task<SupportJoinController::Confirmation> SupportJoinController::confirm(SupportLevel level,
                                                                                QString subcategory)
{
    const ConfirmSupportRequest request(
        {.cardId = m_in.cardId, .supportLevel = level, .subcategory = std::move(subcategory)});
    auto confirming =
        m_action.run([this, request] { return m_in.repository.confirmSupport(request); });
    m_error.reset();
    Q_EMIT changed();
    auto outcome = co_await std::move(confirming);
    if (outcome.dropped()) {
        co_return Confirmation::dropped;
    }
    if (outcome.failed()) {
        co_return SupporterFailure::mentions(outcome.error(), QStringLiteral("already supporting"))
            ? Confirmation::alreadySupporting
            : Confirmation::failed;
    }
    // A reply that is not a success recorded nothing.
    co_return outcome.value() ? Confirmation::done : Confirmation::failed;
}

QCoro::Task<void> SupportJoinController::pledge()
{
    if (!m_card || isBusy()) {
        co_return;
    }
    auto confirming = confirm(SupportLevel::regular, QStringLiteral("General Supporter"));
    const Confirmation result = co_await std::move(confirming);
    switch (result) {
    case Confirmation::dropped:
        co_return;
    case Confirmation::done:
        m_confirmed = true;
        break;
    case Confirmation::alreadySupporting:
        m_error = QStringLiteral("You are already supporting this leader.");
        break;
    case Confirmation::failed:
        m_error = QStringLiteral("Failed to pledge support. Please try again.");
        break;
    }
    Q_EMIT changed();
}

QCoro::Task<void> SupportJoinController::registerOfficeBot()
{
    if (!m_card || isBusy()) {
        co_return;
    }
    auto confirming = confirm(SupportLevel::sensitive, QStringLiteral("Office"));
    const Confirmation result = co_await std::move(confirming);
    if (result == Confirmation::dropped) {
        co_return;
    }
    if (result != Confirmation::done) {
        m_error = QStringLiteral("Failed to upgrade. Please try again.");
        Q_EMIT changed();
        co_return;
    }
    m_leaving = true;
    Q_EMIT changed();
    auto refreshing = m_session.run([this] { return m_in.refreshSession(); });
    auto refreshed = co_await std::move(refreshing);
    if (refreshed.dropped()) {
        co_return;
    }
    Q_EMIT upgraded();
}

QCoro::Task<void> SupportJoinController::goHome()
{
    auto refreshing = m_session.run([this] { return m_in.refreshSession(); });
    auto refreshed = co_await std::move(refreshing);
    if (refreshed.dropped()) {
        co_return;
    }
    Q_EMIT leaveForHome();
}

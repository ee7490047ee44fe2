#include "state/onboarding/area_cards_controller.h"

#include "services/rest/onboarding/onboarding_step_plan_apis.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "utils/async_errors.h"
#include "utils/clock.h"

namespace {

// The titles of the cards that could not be saved.
struct CardsSaved {
    QStringList failed;
};

} // namespace

AreaCardsController::AreaCardsController(Inputs inputs, QObject* parent)
    : OnboardingStepController(std::move(inputs), parent)
    // Never the demonstration's client: the cards have no stand-in there.
    , m_api(std::make_shared<const OnboardingCardsApi>(accountClient()))
{
}

AreaCardsController::~AreaCardsController()
{
    cancelDebounce();
    cancelWarmPoll();
}

QString AreaCardsController::saveFailedText(const QStringList& titles)
{
    return QStringLiteral("I couldn't save ") + titles.join(QStringLiteral(" or ")) +
           QStringLiteral(". Everything else is saved — tap Continue to try again.");
}

bool AreaCardsController::isRecomputing() const
{
    return m_cards.isPending() && m_running == CardsRead::recompute;
}

void AreaCardsController::supersedeCards()
{
    const CardsRead was = m_cards.isPending() ? m_running : CardsRead::none;
    m_running = CardsRead::none;
    m_cards.cancel();
    if (was == CardsRead::load) {
        setLoading(false);
    } else if (was == CardsRead::poll) {
        // The poll would have planned the next one with its answer.
        syncWarmPoll();
    }
}

// ---- loading ----------------------------------------------------------------------------

void AreaCardsController::load()
{
    AsyncErrors::detach(runLoad());
}

QCoro::Task<void> AreaCardsController::runLoad()
{
    supersedeCards();
    startLoading();
    m_running = CardsRead::load;
    const std::shared_ptr<const OnboardingCardsApi> api = m_api;
    QCoro::Task<RequestOutcome<CardsEnvelope>> loading =
        m_cards.run([api] { return api->getCards(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_running = CardsRead::none;
    setLoading(false);
    if (outcome.failed()) {
        setLoadError(AsyncErrors::describe(outcome.error()));
        Q_EMIT changed();
        co_return;
    }
    m_envelope = std::move(outcome.value());
    if (m_selected.isEmpty()) {
        m_selected = m_envelope->selectedGoalIds();
    }
    Q_EMIT changed();
    syncWarmPoll();
}

// ---- picks and the recompute ------------------------------------------------------------

void AreaCardsController::cancelDebounce()
{
    if (m_debounceHandle) {
        scheduler().cancel(m_debounceHandle);
        m_debounceHandle = 0;
    }
}

void AreaCardsController::pickGoal(const CardGoal& goal)
{
    if (goal.committed || !m_envelope || isSaving()) {
        return;
    }
    if (m_selected.contains(goal.id)) {
        m_selected.removeAll(goal.id);
    } else {
        m_selected.append(goal.id);
    }
    m_envelope = m_envelope->withSelection(m_selected);
    cancelDebounce();
    m_debounceHandle = scheduler().schedule(kDebounce, this, [this] {
        m_debounceHandle = 0;
        if (!isSaving()) {
            AsyncErrors::detach(runRecompute());
        }
    });
    // Answers to requests sent before this pick would undo it on screen.
    supersedeCards();
    Q_EMIT changed();
}

QCoro::Task<void> AreaCardsController::runRecompute()
{
    supersedeCards();
    m_running = CardsRead::recompute;
    const std::shared_ptr<const OnboardingCardsApi> api = m_api;
    QCoro::Task<RequestOutcome<CardsEnvelope>> recomputing =
        m_cards.run([api, selected = m_selected] { return api->toggleGoals(selected); });
    Q_EMIT changed();
    auto outcome = co_await std::move(recomputing);
    if (outcome.dropped()) {
        co_return;
    }
    m_running = CardsRead::none;
    if (outcome.failed()) {
        Q_EMIT failed(QString::fromUtf8(kRecomputeFailed));
    } else {
        m_envelope = std::move(outcome.value());
        syncWarmPoll();
    }
    Q_EMIT changed();
}

// ---- the warming poll -------------------------------------------------------------------

void AreaCardsController::cancelWarmPoll()
{
    if (m_warmHandle) {
        scheduler().cancel(m_warmHandle);
        m_warmHandle = 0;
    }
}

void AreaCardsController::syncWarmPoll()
{
    if (!m_envelope || !m_envelope->warming) {
        cancelWarmPoll();
        m_warmStartMs.reset();
        return;
    }
    const qint64 now = Clock::nowMillis();
    if (!m_warmStartMs) {
        m_warmStartMs = now;
    }
    cancelWarmPoll();
    if (now - *m_warmStartMs > kWarmWindowMs) {
        return;
    }
    m_warmHandle = scheduler().schedule(kWarmPoll, this, [this] {
        m_warmHandle = 0;
        AsyncErrors::detach(runPoll());
    });
}

QCoro::Task<void> AreaCardsController::runPoll()
{
    if (isRecomputing() || isSaving()) {
        syncWarmPoll();
        co_return;
    }
    supersedeCards();
    m_running = CardsRead::poll;
    const std::shared_ptr<const OnboardingCardsApi> api = m_api;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api, selected = m_selected] { return api->toggleGoals(selected); };
    auto outcome = co_await m_cards.run(std::move(call));
    if (outcome.dropped()) {
        co_return;
    }
    m_running = CardsRead::none;
    if (outcome.succeeded()) {
        m_envelope = std::move(outcome.value());
        Q_EMIT changed();
    }
    syncWarmPoll();
}

// ---- rows -------------------------------------------------------------------------------

bool AreaCardsController::toggleRow(const CardRow& row)
{
    if (!row.isCommittable() || isSaving()) {
        return false;
    }
    if (!m_unticked.remove(row.rowId)) {
        m_unticked.insert(row.rowId);
    }
    return true;
}

void AreaCardsController::connectRow(const CardRow& row)
{
    const std::optional<QString> provider = cardConnectProvider(row.rowId);
    if (!provider) {
        return;
    }
    AsyncErrors::detach(runConnect(*provider));
}

QCoro::Task<void> AreaCardsController::runConnect(QString provider)
{
    auto outcome = co_await connectProvider(provider, QString::fromUtf8(kConnectFailed));
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.value().connected) {
        // The connection counts once the reloaded cards show it.
        co_await runLoad();
    } else if (!outcome.value().message.isEmpty()) {
        Q_EMIT failed(outcome.value().message);
    }
}

// ---- Continue ---------------------------------------------------------------------------

void AreaCardsController::continueCommit()
{
    if (!m_envelope || isSaving()) {
        return;
    }
    AsyncErrors::detach(runContinue());
}

QCoro::Task<void> AreaCardsController::runContinue()
{
    cancelDebounce();
    // What is committed is what the user saw when pressing Continue.
    const std::shared_ptr<const OnboardingCardsApi> api = m_api;
    QCoro::Task<RequestOutcome<CardsSaved>> saving =
        m_save.run([api, areas = m_envelope->areas, unticked = m_unticked,
                    selected = m_selected]() -> QCoro::Task<CardsSaved> {
            const std::shared_ptr<HttpCancelToken> token = HttpCancelToken::ambient();
            CardsSaved saved;
            for (const AreaCard& area : areas) {
                if (token && token->isCancelled()) {
                    co_return saved;
                }
                try {
                    co_await underToken(token, [&] {
                        return api->commitCard(area.key, area.commitSections(unticked));
                    });
                } catch (const CardsConflictException&) {
                    // Committed before: saved.
                } catch (...) {
                    saved.failed.append(area.title);
                }
            }
            if (!saved.failed.isEmpty() || (token && token->isCancelled())) {
                co_return saved;
            }
            try {
                co_await underToken(token, [&] { return api->markDone(selected); });
            } catch (...) {
            }
            co_return saved;
        });
    Q_EMIT changed();
    auto outcome = co_await std::move(saving);
    if (outcome.dropped()) {
        co_return;
    }
    const QStringList failedTitles = outcome.value().failed;
    if (!failedTitles.isEmpty()) {
        Q_EMIT changed();
        Q_EMIT failed(saveFailedText(failedTitles));
        co_return;
    }
    Q_EMIT leave(QStringLiteral("/onboarding/walker"));
}

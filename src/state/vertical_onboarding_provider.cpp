#include "state/vertical_onboarding_provider.h"

#include "data/vertical_config.h"
#include "services/stores/vertical_onboarding_service.h"
#include "utils/async_errors.h"
#include "utils/timestamp.h"

#include <QPointer>

namespace {

// The key of the last answered step of the vertical's chain; none when the first step has no
// answer. Stops at an answer that names no option of its step, and where the chain ends.
std::optional<QString> lastAnsweredKey(const VerticalConfig::Vertical& vertical,
                                       const VerticalOnboardingState& state)
{
    std::optional<QString> last;
    const VerticalConfig::Step* step = &vertical.firstStep;
    while (step) {
        const std::optional<QString> answer = state.selection(step->key);
        if (!answer) {
            break;
        }
        last = step->key;
        const VerticalConfig::Option* option = step->option(*answer);
        if (!option) {
            break;
        }
        step = option->followUp.get();
    }
    return last;
}

} // namespace

VerticalOnboardingProvider::VerticalOnboardingProvider(QObject* parent)
    : VerticalOnboardingProvider(nullptr, parent)
{
}

VerticalOnboardingProvider::VerticalOnboardingProvider(
    std::shared_ptr<VerticalOnboardingService> service, QObject* parent)
    : QObject(parent)
    , m_service(service ? std::move(service) : std::make_shared<VerticalOnboardingService>())
{
    AsyncErrors::detach(hydrate());
}

VerticalOnboardingProvider::~VerticalOnboardingProvider() = default;

const VerticalConfig& VerticalOnboardingProvider::config()
{
    return VerticalConfig::builtIn();
}

QCoro::Task<void> VerticalOnboardingProvider::hydrate()
{
    QPointer self(this);
    const auto service = m_service;
    const SerialTurns::Turn turn = co_await m_turns.next();
    VerticalOnboardingState stored = co_await service->loadState();
    if (!self) {
        co_return;
    }
    m_state = std::move(stored);
    m_hydrated = true;
    Q_EMIT changed();
}

QCoro::Task<void> VerticalOnboardingProvider::replaceState(VerticalOnboardingState next)
{
    QPointer self(this);
    const auto service = m_service;
    m_state = next;
    co_await service->saveState(std::move(next));
    if (self) {
        Q_EMIT changed();
    }
}

QCoro::Task<void> VerticalOnboardingProvider::selectVertical(QString verticalId)
{
    QPointer self(this);
    const SerialTurns::Turn turn = co_await m_turns.next();
    if (!self) {
        co_return;
    }
    co_await replaceState(m_state.copyWith(verticalId, VerticalOnboardingState::Selections()));
}

QCoro::Task<void> VerticalOnboardingProvider::select(QString stepKey, QString optionId)
{
    QPointer self(this);
    const SerialTurns::Turn turn = co_await m_turns.next();
    if (!self) {
        co_return;
    }
    co_await replaceState(
        m_state.copyWith(std::nullopt, m_state.selectionsWith(stepKey, optionId)));
}

QCoro::Task<void> VerticalOnboardingProvider::complete()
{
    QPointer self(this);
    const SerialTurns::Turn turn = co_await m_turns.next();
    if (!self) {
        co_return;
    }
    co_await replaceState(m_state.copyWith(std::nullopt, std::nullopt, Timestamp::now()));
}

QCoro::Task<void> VerticalOnboardingProvider::goBack()
{
    QPointer self(this);
    const SerialTurns::Turn turn = co_await m_turns.next();
    if (!self || !m_state.verticalId()) {
        co_return;
    }
    const VerticalConfig::Vertical* vertical = config().vertical(*m_state.verticalId());
    const std::optional<QString> last =
        vertical ? lastAnsweredKey(*vertical, m_state) : std::nullopt;
    if (!last) {
        co_await replaceState(VerticalOnboardingState());
        co_return;
    }
    co_await replaceState(m_state.copyWith(std::nullopt, m_state.selectionsWithout(*last)));
}

QCoro::Task<void> VerticalOnboardingProvider::reset()
{
    QPointer self(this);
    const auto service = m_service;
    const SerialTurns::Turn turn = co_await m_turns.next();
    if (!self) {
        co_return;
    }
    co_await service->resetState();
    if (!self) {
        co_return;
    }
    m_state = VerticalOnboardingState();
    Q_EMIT changed();
}

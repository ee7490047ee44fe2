#include "state/strategies/strategy_detail_controller.h"

#include "services/net/translate_error.h"

namespace {

struct StrategyTransitionText {
    QString failure;
    QString success;
};

StrategyTransitionText strategyTransitionText(StrategyDetailController::Transition transition)
{
    using T = StrategyDetailController::Transition;
    switch (transition) {
    case T::activate:
        return {QStringLiteral("Could not start this strategy"),
                QStringLiteral("Strategy running")};
    case T::pause:
        return {QStringLiteral("Could not pause this strategy"), QStringLiteral("Paused")};
    case T::resume:
        return {QStringLiteral("Could not resume this strategy"),
                QStringLiteral("Strategy resumed")};
    case T::markAchieved:
        return {QStringLiteral("Could not mark this strategy as reached"),
                QStringLiteral("Marked as reached")};
    case T::abandon:
        return {QStringLiteral("Could not stop this strategy"), QStringLiteral("Stopped")};
    }
    return {};
}

QCoro::Task<std::optional<Strategy>> strategyTransitionCall(const StrategyService& service,
                                                            const QString& id,
                                                            StrategyDetailController::Transition t)
{
    using T = StrategyDetailController::Transition;
    switch (t) {
    case T::activate:
        return service.activateStrategy(id);
    case T::pause:
        return service.pauseStrategy(id);
    case T::resume:
        return service.resumeStrategy(id);
    case T::markAchieved:
        return service.markAchieved(id);
    case T::abandon:
        break;
    }
    return service.abandonStrategy(id);
}

} // namespace

StrategyDetailController::StrategyDetailController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_id(std::move(inputs.id))
    , m_service(std::move(inputs.service))
{
}

StrategyDetailController::~StrategyDetailController() = default;

QCoro::Task<void> StrategyDetailController::load()
{
    m_phase = Phase::loading;
    m_loadError.clear();
    const StrategyService service = m_service;
    const QString id = m_id;
    auto running = m_load.run([service, id] { return service.getStrategy(id); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_loadError = friendlyErrorMessage(outcome.error());
        m_phase = Phase::failed;
    } else {
        m_strategy = outcome.value();
        ++m_revision;
        m_phase = m_strategy ? Phase::shown : Phase::missing;
    }
    Q_EMIT changed();
}

QCoro::Task<void> StrategyDetailController::run(Transition transition)
{
    if (!m_strategy || m_change.isPending()) {
        co_return;
    }
    const StrategyService service = m_service;
    const QString id = m_id;
    auto running = m_change.run(
        [service, id, transition] { return strategyTransitionCall(service, id, transition); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    const StrategyTransitionText text = strategyTransitionText(transition);
    if (outcome.failed()) {
        Q_EMIT changed();
        Q_EMIT feedback(Feedback::error, text.failure, friendlyErrorMessage(outcome.error()));
        co_return;
    }
    if (!outcome.value()) {
        Q_EMIT changed();
        Q_EMIT feedback(Feedback::error, text.failure, {});
        co_return;
    }
    m_strategy = *outcome.value();
    ++m_revision;
    Q_EMIT changed();
    Q_EMIT feedback(Feedback::success, text.success, {});
}

QCoro::Task<bool> StrategyDetailController::deleteStrategy()
{
    if (!m_strategy || m_change.isPending()) {
        co_return false;
    }
    const StrategyService service = m_service;
    const QString id = m_id;
    auto running = m_change.run([service, id] { return service.deleteStrategy(id); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return false;
    }
    Q_EMIT changed();
    const QString failure = QStringLiteral("Could not delete this strategy");
    if (outcome.failed()) {
        Q_EMIT feedback(Feedback::error, failure, friendlyErrorMessage(outcome.error()));
        co_return false;
    }
    if (!outcome.value()) {
        Q_EMIT feedback(Feedback::error, failure, {});
        co_return false;
    }
    Q_EMIT feedback(Feedback::success, QStringLiteral("Deleted"), {});
    co_return true;
}

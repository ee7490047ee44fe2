#pragma once

#include "models/walker_state.h"
#include "services/net/request_scope.h"
#include "state/onboarding/onboarding_step_controller.h"

#include <qcorotask.h>

// "/onboarding/goals": what the goals step shares with the other steps (its client, the walker,
// its timers, the walker's progress, the first read's loading and failure), the personalise reads
// and the step back, each pending request its busy state. The page still runs the proposals'
// reads and the commit through it. UI thread only; lifetime as OnboardingStepController: a
// caller still awaiting a request when the controller goes is told its answer was dropped.
class GoalsStepController final : public OnboardingStepController {
    Q_OBJECT
public:
    explicit GoalsStepController(Inputs inputs, QObject* parent = nullptr);
    ~GoalsStepController() override;

    using OnboardingStepController::setLoadError;
    using OnboardingStepController::setLoading;

    // Reads the walker state for the personalised proposals (the newest read wins).
    [[nodiscard]] QCoro::Task<RequestOutcome<WalkerState>> readPersonalized();
    [[nodiscard]] bool isRefetching() const { return m_refetch.isPending(); }
    // Asks the walker to step back; answers whether it moved.
    [[nodiscard]] QCoro::Task<RequestOutcome<bool>> stepBack();
    [[nodiscard]] bool isGoingBack() const { return m_back.isPending(); }

private:
    PendingRequest m_refetch;
    PendingRequest m_back;
};

#pragma once

#include "state/onboarding/onboarding_step_controller.h"

// "/onboarding/goals": what the goals step shares with the other steps (its client, the walker,
// its timers, the walker's progress, the first read's loading and failure). The page still runs
// the proposals' reads, the personalise reads and the commit through it. UI thread only;
// lifetime as OnboardingStepController.
class GoalsStepController final : public OnboardingStepController {
    Q_OBJECT
public:
    explicit GoalsStepController(Inputs inputs, QObject* parent = nullptr);
    ~GoalsStepController() override;

    using OnboardingStepController::setLoadError;
    using OnboardingStepController::setLoading;
};

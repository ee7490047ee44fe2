#include "state/onboarding/goals_step_controller.h"

GoalsStepController::GoalsStepController(Inputs inputs, QObject* parent)
    : OnboardingStepController(std::move(inputs), parent)
{
}

GoalsStepController::~GoalsStepController() = default;

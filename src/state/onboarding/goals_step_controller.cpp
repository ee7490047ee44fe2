#include "state/onboarding/goals_step_controller.h"

#include "services/rest/onboarding/onboarding_walker_api.h"

#include <memory>

GoalsStepController::GoalsStepController(Inputs inputs, QObject* parent)
    : OnboardingStepController(std::move(inputs), parent)
{
}

GoalsStepController::~GoalsStepController() = default;

QCoro::Task<RequestOutcome<WalkerState>> GoalsStepController::readPersonalized()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    return m_refetch.run([api] { return api->getState(); });
}

QCoro::Task<RequestOutcome<bool>> GoalsStepController::stepBack()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    return m_back.run([api] { return api->goBack(); });
}

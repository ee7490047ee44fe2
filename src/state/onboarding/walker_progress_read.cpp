#include "state/onboarding/walker_progress_read.h"

#include "services/rest/onboarding/onboarding_walker_api.h"
#include "utils/async_errors.h"

WalkerProgressRead::WalkerProgressRead(std::shared_ptr<const OnboardingWalkerApi> api,
                                       QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
{
}

WalkerProgressRead::~WalkerProgressRead() = default;

void WalkerProgressRead::start()
{
    AsyncErrors::detach(run());
}

QCoro::Task<void> WalkerProgressRead::run()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = m_api;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api] { return api->getState(); };
    auto outcome = co_await m_read.run(std::move(call));
    if (outcome.dropped() || outcome.failed()) {
        co_return;
    }
    Q_EMIT progressRead(outcome.value().progress);
}

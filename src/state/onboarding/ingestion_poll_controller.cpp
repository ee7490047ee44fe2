#include "state/onboarding/ingestion_poll_controller.h"

#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "utils/async_errors.h"
#include "utils/clock.h"

#include <QPointer>

#include <algorithm>

IngestionPollController::IngestionPollController(std::shared_ptr<const OnboardingWalkerApi> api,
                                                 OnboardingScheduler* scheduler, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_scheduler(scheduler ? scheduler : &OnboardingScheduler::system())
{
}

IngestionPollController::~IngestionPollController()
{
    cancelPoll();
    if (m_fadeTimer) {
        m_scheduler->cancel(m_fadeTimer);
    }
}

void IngestionPollController::start()
{
    AsyncErrors::detach(poll());
}

void IngestionPollController::dismiss()
{
    if (m_dismissed) {
        return;
    }
    m_dismissed = true;
    Q_EMIT changed();
}

bool IngestionPollController::hasActive() const
{
    return std::any_of(m_statuses.cbegin(), m_statuses.cend(),
                       [](const IngestionConnectorStatus& status) { return status.isActive(); });
}

bool IngestionPollController::isSettled() const
{
    return !m_statuses.isEmpty() && !hasActive();
}

bool IngestionPollController::isShown() const
{
    return !m_statuses.isEmpty() && !m_dismissed && !m_faded;
}

void IngestionPollController::cancelPoll()
{
    if (m_pollTimer) {
        m_scheduler->cancel(m_pollTimer);
        m_pollTimer = 0;
    }
}

QCoro::Task<void> IngestionPollController::poll()
{
    QPointer<IngestionPollController> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_api;
    QList<IngestionConnectorStatus> statuses;
    if (api) {
        statuses = co_await api->getIngestionStatus();
    }
    if (!self) {
        co_return;
    }
    m_statuses = std::move(statuses);
    if (isSettled() && !m_settledAt) {
        m_settledAt = Clock::nowMillis();
        m_fadeTimer = m_scheduler->schedule(kFadeDelay, this, [this] {
            m_fadeTimer = 0;
            m_fading = true;
            Q_EMIT fadeStarted();
            m_scheduler->schedule(kFadeDuration, this, [this] {
                m_faded = true;
                Q_EMIT changed();
            });
        });
    }
    cancelPoll();
    if (!isSettled() && !m_statuses.isEmpty()) {
        m_pollTimer = m_scheduler->schedule(kPollInterval, this, [this] {
            m_pollTimer = 0;
            AsyncErrors::detach(poll());
        });
    }
    Q_EMIT changed();
}

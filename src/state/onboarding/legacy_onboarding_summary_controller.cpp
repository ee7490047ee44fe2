#include "state/onboarding/legacy_onboarding_summary_controller.h"

#include "repositories/onboarding_repository.h"
#include "services/net/repository_conventions.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "utils/async_errors.h"

#include <QPointer>

#include <exception>

namespace {

OnboardingScheduler& summaryScheduler(OnboardingScheduler* given)
{
    return given ? *given : OnboardingScheduler::system();
}

QString summaryFailureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return RepositoryConventions::errorText(error);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

LegacyOnboardingSummaryController::LegacyOnboardingSummaryController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    Q_ASSERT(m_inputs.repository);
}

LegacyOnboardingSummaryController::~LegacyOnboardingSummaryController()
{
    if (m_repeat != 0) {
        summaryScheduler(m_inputs.scheduler).cancel(m_repeat);
    }
}

LegacyOnboardingSummaryController::Phase LegacyOnboardingSummaryController::phase() const
{
    if (!m_error.isEmpty()) {
        return Phase::error;
    }
    return m_loading ? Phase::loading : Phase::content;
}

QCoro::Task<void> LegacyOnboardingSummaryController::fetchSummary(bool isRetry)
{
    const auto repository = m_inputs.repository;
    auto loading = m_load.run([repository] { return repository->getSummary(); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = QStringLiteral("Failed to load summary: ") + summaryFailureText(outcome.error());
        Q_EMIT changed();
        co_return;
    }
    m_summary = std::move(outcome.value());
    m_error.clear();
    if (!isRetry && !m_summary->supporterCard) {
        m_repeat = summaryScheduler(m_inputs.scheduler).schedule(kRepeatDelay, this, [this] {
            m_repeat = 0;
            AsyncErrors::detach(fetchSummary(true));
        });
    }
    Q_EMIT changed();
}

QCoro::Task<void> LegacyOnboardingSummaryController::goHome()
{
    QPointer self(this);
    QString route = QStringLiteral("/login");
    if (m_inputs.homeRoute) {
        auto asking = m_inputs.homeRoute();
        route = co_await std::move(asking);
    }
    if (self) {
        Q_EMIT navigateTo(route);
    }
}

#include "state/onboarding/onboarding_step_controller.h"

#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "services/rest/connections/oauth_connection_service.h"
#include "services/rest/office/goal_service.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "state/onboarding/row_patch_requests.h"
#include "utils/async_errors.h"

namespace {

QCoro::Task<OnboardingStepController::ConnectOutcome> connectionOf(QString provider,
                                                                   QString fallback)
{
    OnboardingStepController::ConnectOutcome outcome;
    try {
        const QMap<QString, QString> result = co_await OAuthConnectionService::connect(provider);
        if (result.value(QStringLiteral("status")) == QLatin1String("success")) {
            outcome.connected = true;
        } else {
            const QString message = result.value(QStringLiteral("message"));
            outcome.message = message.isEmpty() ? fallback : message;
        }
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        const bool closed =
            text.contains(QLatin1String("CANCELED")) || text.contains(QLatin1String("cancelled"));
        outcome.message = closed ? QString() : fallback;
    } catch (...) {
        outcome.message = fallback;
    }
    co_return outcome;
}

} // namespace

OnboardingStepController::OnboardingStepController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
    , m_client(m_inputs.client ? m_inputs.client : &OnboardingHttpOverride::clientOrShared())
    , m_walkerApi(std::make_shared<const OnboardingWalkerApi>(*m_client))
{
}

OnboardingStepController::~OnboardingStepController()
{
    cancelPoll();
}

bool OnboardingStepController::isOnboardingPath() const
{
    return m_inputs.path.startsWith(QLatin1String("/onboarding/"));
}

DioClient& OnboardingStepController::accountClient() const
{
    return m_inputs.accountClient ? *m_inputs.accountClient : DioClient::instance();
}

RowPatchRequests& OnboardingStepController::rowPatches()
{
    if (!m_rowPatches) {
        m_rowPatches = std::make_unique<RowPatchRequests>(accountClient());
    }
    return *m_rowPatches;
}

OnboardingScheduler& OnboardingStepController::scheduler() const
{
    return m_inputs.scheduler ? *m_inputs.scheduler : OnboardingScheduler::system();
}

void OnboardingStepController::loadProgress()
{
    AsyncErrors::detach(runProgress());
}

QCoro::Task<void> OnboardingStepController::runProgress()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api] { return api->getState(); };
    auto outcome = co_await m_progressRead.run(std::move(call));
    if (outcome.dropped() || outcome.failed()) {
        co_return;
    }
    m_progress = outcome.value().progress;
    Q_EMIT progressLoaded(*m_progress);
}

void OnboardingStepController::back()
{
    AsyncErrors::detach(runBack());
}

QCoro::Task<void> OnboardingStepController::runBack()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto request = [api] { return api->goBack(); };
    auto outcome = co_await m_requests.run(std::move(request));
    if (outcome.dropped()) {
        co_return;
    }
    // Whatever the walker answered: the walker reads its state again when it opens.
    Q_EMIT leave(QStringLiteral("/onboarding/walker"));
}

QCoro::Task<std::optional<QHash<QString, QString>>>
OnboardingStepController::goalNamesOf(std::optional<int> take)
{
    QList<Goal> goals;
    try {
        const GoalService service;
        goals = co_await service.listGoals(take);
    } catch (...) {
        co_return std::nullopt;
    }
    QHash<QString, QString> names;
    for (const Goal& goal : goals) {
        names.insert(goal.id(), goal.name());
    }
    co_return names;
}

QCoro::Task<RequestOutcome<std::optional<QHash<QString, QString>>>>
OnboardingStepController::readGoalNames(std::optional<int> take)
{
    return m_requests.run([take] { return goalNamesOf(take); });
}

QCoro::Task<RequestOutcome<OnboardingStepController::ConnectOutcome>>
OnboardingStepController::connectProvider(QString provider, QString fallback)
{
    return m_requests.run([provider = std::move(provider), fallback = std::move(fallback)] {
        return connectionOf(provider, fallback);
    });
}

void OnboardingStepController::returnToWalker()
{
    scheduler().schedule(kReturnDelay, this, [this] {
        if (isOnboardingPath()) {
            Q_EMIT leave(QStringLiteral("/onboarding/walker"));
        }
    });
}

void OnboardingStepController::startLoading()
{
    m_loading = true;
    m_loadError.reset();
}

void OnboardingStepController::cancelPoll()
{
    if (m_pollHandle) {
        scheduler().cancel(m_pollHandle);
        m_pollHandle = 0;
    }
}

void OnboardingStepController::schedulePoll()
{
    cancelPoll();
    m_pollHandle = scheduler().schedule(kPollInterval, this, [this] {
        m_pollHandle = 0;
        if (!m_pollInFlight) {
            pollNow();
        }
    });
}

void OnboardingStepController::showWarming()
{
    m_loading = false;
    m_warming = true;
    m_loadError.reset();
    schedulePoll();
}

void OnboardingStepController::endWaiting()
{
    cancelPoll();
    m_loading = false;
    m_warming = false;
    m_loadError.reset();
}

void OnboardingStepController::showReadFailure(bool isPoll, const QString& failure)
{
    if (isPoll) {
        schedulePoll();
        return;
    }
    endWaiting();
    m_loadError = failure;
}

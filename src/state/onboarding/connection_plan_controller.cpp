#include "state/onboarding/connection_plan_controller.h"

#include "services/rest/connections/oauth_connection_service.h"
#include "services/rest/onboarding/onboarding_step_plan_apis.h"
#include "state/onboarding/parallel_requests.h"
#include "utils/settled.h"
#include "utils/async_errors.h"

#include <QMap>

namespace {

bool connectionPlanCancelled(const QString& text)
{
    return text.contains(QLatin1String("CANCELED")) || text.contains(QLatin1String("cancelled"));
}

// The first read: the plan (or its failure) and the goal names (none when they could not be read).
struct ConnectionPlanStart {
    std::optional<ConnectionPlanResponse> plan;
    std::exception_ptr planError;
    std::optional<QHash<QString, QString>> names;
};

// How a browser connect ended: the sign-in's answer, or the failure's text.
struct ConnectionPlanConnect {
    std::optional<QMap<QString, QString>> result;
    QString failure;
};

} // namespace

ConnectionPlanController::ConnectionPlanController(Inputs inputs, QObject* parent)
    : OnboardingStepController(std::move(inputs), parent)
    , m_api(std::make_shared<const OnboardingConnectionPlanApi>(client()))
{
}

ConnectionPlanController::~ConnectionPlanController() = default;

// ---- loading --------------------------------------------------------------------------------

void ConnectionPlanController::bootstrap()
{
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> ConnectionPlanController::runBootstrap()
{
    startLoading();
    m_noGoals = false;
    const std::shared_ptr<const OnboardingConnectionPlanApi> api = m_api;
    QCoro::Task<RequestOutcome<ConnectionPlanStart>> starting =
        m_read.run([api]() -> QCoro::Task<ConnectionPlanStart> {
            // Both start at once; the plan's failure is kept for after both answered.
            ParallelRequests reads;
            QCoro::Task<ConnectionPlanResponse> planTask =
                reads.start([&api] { return api->getConnectionPlan(); });
            QCoro::Task<std::optional<QHash<QString, QString>>> goalsTask =
                reads.start([] { return goalNamesOf(std::nullopt); });
            ConnectionPlanStart start;
            auto planSettles = settle([&planTask] { return std::move(planTask); });
            Settled<ConnectionPlanResponse> plan = co_await std::move(planSettles);
            start.plan = std::move(plan.value);
            start.planError = plan.failure;
            start.names = co_await std::move(goalsTask);
            co_return start;
        });
    Q_EMIT changed();
    auto outcome = co_await std::move(starting);
    if (outcome.dropped()) {
        co_return;
    }
    ConnectionPlanStart& start = outcome.value();
    setLoading(false);
    if (start.plan && start.names) {
        m_plan = std::move(start.plan);
        m_goalNames = std::move(*start.names);
    } else if (failedWith<ConnectionPlanNoGoalsException>(start.planError)) {
        m_noGoals = true;
    } else {
        setLoadError(start.planError ? AsyncErrors::describe(start.planError)
                                     : QStringLiteral("The goals could not be read."));
    }
    Q_EMIT changed();
}

void ConnectionPlanController::refreshPlan()
{
    if (isLoading()) {
        return;
    }
    reloadPlan();
}

void ConnectionPlanController::reloadPlan()
{
    AsyncErrors::detach(runRefresh());
}

QCoro::Task<void> ConnectionPlanController::runRefresh()
{
    const std::shared_ptr<const OnboardingConnectionPlanApi> api = m_api;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api] { return api->getConnectionPlan(); };
    auto outcome = co_await m_read.run(std::move(call));
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        m_plan = std::move(outcome.value());
    } else if (failedWith<ConnectionPlanNoGoalsException>(outcome.error())) {
        m_noGoals = true;
    } else {
        // Any other failure keeps the plan shown.
        co_return;
    }
    Q_EMIT changed();
}

// ---- actions --------------------------------------------------------------------------------

void ConnectionPlanController::connectRow(const ConnectionPlanRow& row)
{
    if (m_connectingProvider) {
        return;
    }
    AsyncErrors::detach(runConnect(row, false));
}

QCoro::Task<void> ConnectionPlanController::runConnect(ConnectionPlanRow row, bool billing)
{
    QString key = row.provider;
    std::optional<QString> product;
    if (row.connectVia) {
        key = row.connectVia->provider;
        product = row.connectVia->product;
    }
    m_connectingProvider = row.provider;
    Q_EMIT changed();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto request = [key, product]() -> QCoro::Task<ConnectionPlanConnect> {
        ConnectionPlanConnect connect;
        auto connecting =
            settle([&key, &product] { return OAuthConnectionService::connect(key, product); });
        auto connected = co_await std::move(connecting);
        if (connected.failure) {
            connect.failure = AsyncErrors::describe(connected.failure);
        } else {
            connect.result = std::move(*connected.value);
        }
        co_return connect;
    };
    auto outcome = co_await m_requests.run(std::move(request));
    if (outcome.dropped()) {
        co_return;
    }
    const ConnectionPlanConnect& connect = outcome.value();
    m_connectingProvider.reset();
    const bool connected = connect.result && connect.result->value(QStringLiteral("status")) ==
                                                 QLatin1String("success");
    if (billing && !connected) {
        // The choice stands only for a service that did connect.
        m_billingChoice.reset();
    }
    Q_EMIT changed();
    if (!connect.result) {
        if (!connectionPlanCancelled(connect.failure)) {
            Q_EMIT failed(QString::fromUtf8(kConnectFailed));
        }
        co_return;
    }
    if (!connected) {
        const QString message = connect.result->value(QStringLiteral("message"));
        Q_EMIT failed(message.isEmpty() ? QString::fromUtf8(kConnectFailed) : message);
    }
    // Even after "success" the row moves to the connected bucket only when the plan says so.
    co_await runRefresh();
}

void ConnectionPlanController::chooseBilling(const QString& choice)
{
    if (choice == QLatin1String("none")) {
        m_billingChoice = choice;
        Q_EMIT changed();
        return;
    }
    if (!m_plan || m_connectingProvider) {
        return;
    }
    for (const QList<ConnectionPlanRow>* bucket : {&m_plan->needed, &m_plan->optional}) {
        for (const ConnectionPlanRow& row : *bucket) {
            if (row.provider == choice) {
                m_billingChoice = choice;
                AsyncErrors::detach(runConnect(row, true));
                return;
            }
        }
    }
}

void ConnectionPlanController::requestAssisted(const ConnectionPlanRow& row)
{
    const std::optional<QString> category = row.requestCategory();
    if (!category || m_requested.contains(*category)) {
        return;
    }
    m_requested.insert(*category);
    Q_EMIT changed();
    AsyncErrors::detach(runAssisted(*category));
}

QCoro::Task<void> ConnectionPlanController::runAssisted(QString category)
{
    const std::shared_ptr<const OnboardingConnectionPlanApi> api = m_api;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api, category] { return api->requestAssisted(category); };
    auto outcome = co_await m_requests.run(std::move(call));
    if (outcome.dropped() || outcome.succeeded()) {
        co_return;
    }
    // "On it." only for a request that reached the team.
    m_requested.remove(category);
    Q_EMIT changed();
}

void ConnectionPlanController::onContinue()
{
    if (isSaving() || m_confirmed || !m_plan) {
        return;
    }
    AsyncErrors::detach(runContinue());
}

QCoro::Task<void> ConnectionPlanController::runContinue()
{
    ConnectionPlanAck ack;
    ack.skippedProviders = ConnectionPlanAck::skippedOf(*m_plan);
    if (m_billingChoice) {
        ack.choices.insert(QStringLiteral("billing"), *m_billingChoice);
    }
    const std::shared_ptr<const OnboardingConnectionPlanApi> api = m_api;
    QCoro::Task<RequestOutcome<ConnectionPlanAckResult>> sending = m_ack.run(
        [api, ack = std::move(ack)]() mutable { return api->ackConnectionPlan(std::move(ack)); });
    Q_EMIT changed();
    auto outcome = co_await std::move(sending);
    if (outcome.dropped()) {
        co_return;
    }
    m_confirmed = outcome.succeeded();
    Q_EMIT changed();
    if (m_confirmed) {
        returnToWalker();
    } else {
        Q_EMIT failed(QString::fromUtf8(kAckFailed));
    }
}

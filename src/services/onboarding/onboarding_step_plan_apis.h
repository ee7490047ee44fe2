#pragma once

#include "models/onboarding_connection_plan_records.h"
#include "models/onboarding_watch_plan_records.h"
#include "services/onboarding/onboarding_plan_apis.h"

#include <QString>

#include <qcorotask.h>

class DioClient;

// The plan read answered 409: there are no committed goals to plan connections for.
class ConnectionPlanNoGoalsException final : public OnboardingPlanError {
public:
    ConnectionPlanNoGoalsException()
        : OnboardingPlanError(QStringLiteral("ConnectionPlanNoGoalsException: no committed goals"))
    {
    }
};

// The watch plan commit answered 409: the plan was activated before.
class WatchPlanConflictException final : public OnboardingPlanError {
public:
    WatchPlanConflictException()
        : OnboardingPlanError(QStringLiteral("WatchPlanConflictException: already activated"))
    {
    }
};

// The watch plan commit answered 400.
class WatchPlanValidationException final : public OnboardingPlanError {
public:
    explicit WatchPlanValidationException(QString message)
        : OnboardingPlanError(QStringLiteral("WatchPlanValidationException: ") + message)
        , message(std::move(message))
    {
    }
    QString message;
};

// The connection plan of the onboarding: what to connect for the user's goals, its
// acknowledgement and the request for a connection set up by the service's staff. Holds only
// its HTTP client (the onboarding demonstration's while one runs, else the shared one).
class OnboardingConnectionPlanApi final {
public:
    explicit OnboardingConnectionPlanApi(DioClient& client);

    // GET "/onboarding/connection-plan": the plan under "data"; a body without an object there
    // gives the empty plan. 409 raises ConnectionPlanNoGoalsException; other failures and a
    // plan that does not read reach the caller.
    [[nodiscard]] QCoro::Task<ConnectionPlanResponse> getConnectionPlan() const;
    // POST "/onboarding/connection-plan/ack" with the acknowledgement.
    [[nodiscard]] QCoro::Task<ConnectionPlanAckResult> ackConnectionPlan(ConnectionPlanAck ack) const;
    // POST "/onboarding/assisted-connect" with {"category"}: true only for a top-level
    // "requested": true.
    [[nodiscard]] QCoro::Task<bool> requestAssisted(QString category) const;

private:
    DioClient* m_client;
};

// The watch plan of the onboarding: read (warming until the service has prepared it) and
// commit the rows the user keeps.
class OnboardingWatchPlanApi final {
public:
    explicit OnboardingWatchPlanApi(DioClient& client);

    // GET "/onboarding/watch-plan": the plan under "data"; a body without an object there reads
    // as warming (logged when the body is not even an object). Failures reach the caller.
    [[nodiscard]] QCoro::Task<WatchPlanResponse> getWatchPlan() const;
    // POST "/onboarding/watch-plan/commit" with {"rows"}. 409 raises WatchPlanConflictException,
    // 400 WatchPlanValidationException (the body's "message", else "Validation error"). A
    // success without an object under "data" gives an empty committedAt.
    [[nodiscard]] QCoro::Task<WatchPlanCommitResult>
    commitWatchPlan(QList<WatchPlanCommitRow> rows) const;

    [[nodiscard]] static nlohmann::ordered_json commitBody(const QList<WatchPlanCommitRow>& rows);

private:
    DioClient* m_client;
};

#pragma once

#include <memory>

#include "models/onboarding_step_plan_records.h"
#include "models/onboarding_connection_plan_records.h"
#include "models/onboarding_watch_plan_records.h"
#include "services/rest/onboarding/onboarding_plan_apis.h"

#include <QString>
#include <QStringList>

#include <qcorotask.h>

class DioClient;

// The tracking plan commit answered 425: the service is still gathering the plan.
class TrackingPlanWarmingException final : public OnboardingPlanError {
public:
    TrackingPlanWarmingException()
        : OnboardingPlanError(QStringLiteral("TrackingPlanWarmingException: pool still warming"))
    {
    }
};

// The tracking plan commit answered 409: committed before.
class TrackingPlanConflictException final : public OnboardingPlanError {
public:
    TrackingPlanConflictException()
        : OnboardingPlanError(QStringLiteral("TrackingPlanConflictException: already committed"))
    {
    }
};

class DecisionsPlanConflictException final : public OnboardingPlanError {
public:
    DecisionsPlanConflictException()
        : OnboardingPlanError(QStringLiteral("DecisionsPlanConflictException: already committed"))
    {
    }
};

// A card commit answered 409: that card was committed before.
class CardsConflictException final : public OnboardingPlanError {
public:
    CardsConflictException()
        : OnboardingPlanError(QStringLiteral("CardsConflictException: already committed"))
    {
    }
};

// What the assistant keeps an eye on. Holds only its HTTP client.
class OnboardingTrackingPlanApi final {
public:
    explicit OnboardingTrackingPlanApi(DioClient& client);

    // GET "/onboarding/tracking-plan", read from "data" when it is an object, else the body; a
    // body that is not an object gives the empty plan. A plan that does not read fails
    // (JsonReadError).
    [[nodiscard]] QCoro::Task<TrackingPlanResponse> getTrackingPlan() const;
    // POST "/onboarding/tracking-plan/commit" with {"sections": sections}. 425 raises
    // TrackingPlanWarmingException, 409 TrackingPlanConflictException; a body that is not an
    // object gives the all-zero result.
    [[nodiscard]] QCoro::Task<TrackingPlanCommitResult>
    commitTrackingPlan(nlohmann::ordered_json sections) const;

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};

// The rules the assistant proposes to follow.
class OnboardingDecisionsPlanApi final {
public:
    explicit OnboardingDecisionsPlanApi(DioClient& client);

    // GET "/onboarding/decisions-plan"; read as the tracking plan is.
    [[nodiscard]] QCoro::Task<DecisionsPlanResponse> getDecisionsPlan() const;
    // POST "/onboarding/decisions-plan/commit" with {"groups", "judgeText"}; 409 raises
    // DecisionsPlanConflictException.
    [[nodiscard]] QCoro::Task<DecisionsPlanCommitResult>
    commitDecisionsPlan(nlohmann::ordered_json groups, QString judgeText) const;

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};

// The per-area cards. Replies are unwrapped from "data" when it is an object; a body that is
// not an object reads as the empty envelope.
class OnboardingCardsApi final {
public:
    explicit OnboardingCardsApi(DioClient& client);

    // GET "/onboarding/cards".
    [[nodiscard]] QCoro::Task<CardsEnvelope> getCards() const;
    // POST "/onboarding/cards/goals" with {"selectedGoalIds"}: the cards for that selection.
    [[nodiscard]] QCoro::Task<CardsEnvelope> toggleGoals(QStringList selectedGoalIds) const;
    // POST "/onboarding/cards/done" with {"selectedGoalIds"}.
    [[nodiscard]] QCoro::Task<void> markDone(QStringList selectedGoalIds) const;
    // POST "/onboarding/cards/<area key, one encoded segment>/commit" with {"sections"}; 409
    // raises CardsConflictException. An empty key, "." or ".." fails before sending.
    [[nodiscard]] QCoro::Task<void> commitCard(QString areaKey,
                                               nlohmann::ordered_json sections) const;

    [[nodiscard]] static QString commitPath(const QString& areaKey);
    [[nodiscard]] static nlohmann::ordered_json goalsBody(const QStringList& selectedGoalIds);

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};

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
    [[nodiscard]] QCoro::Task<ConnectionPlanAckResult>
    ackConnectionPlan(ConnectionPlanAck ack) const;
    // POST "/onboarding/assisted-connect" with {"category"}: true only for a top-level
    // "requested": true.
    [[nodiscard]] QCoro::Task<bool> requestAssisted(QString category) const;

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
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
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};

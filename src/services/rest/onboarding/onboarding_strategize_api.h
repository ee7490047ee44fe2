#pragma once

#include <memory>

#include "models/strategize_records.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

class DioClient;

// The strategize step's REST client, always on the shared client (also while an onboarding
// demonstration runs). Goal ids are one percent-encoded path segment; an empty id, "." or ".."
// fails before anything is sent. No call sends a body. A reply that is not an object where one
// is required fails with the operation's fixed text followed by the body's JSON type and size
// (never the body itself); HTTP failures reach the caller as the client's error.
class OnboardingStrategizeApi final {
public:
    using Json = nlohmann::ordered_json;

    // Null: the shared client.
    explicit OnboardingStrategizeApi(DioClient* client = nullptr);

    // GET "/onboarding/strategize/state": the object items of "goals", in order.
    [[nodiscard]] QCoro::Task<QList<StrategizeGoalEntry>> getState() const;
    // POST "/onboarding/strategize/<goal>/start-session".
    [[nodiscard]] QCoro::Task<StartSessionResult> startSession(QString goalId) const;
    // POST "/onboarding/strategize/<goal>/skip".
    [[nodiscard]] QCoro::Task<void> skipGoal(QString goalId) const;
    // POST "/onboarding/strategize/<goal>/fallback-proposal": the reply object, or {} otherwise.
    [[nodiscard]] QCoro::Task<Json> fallbackProposal(QString goalId) const;
    // POST "/onboarding/strategize/commit".
    [[nodiscard]] QCoro::Task<void> commit() const;

    // "/onboarding/strategize/<encoded goal>/<action>".
    [[nodiscard]] static QString goalPath(const QString& goalId, const QString& action);

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};

#pragma once

#include "models/onboarding_config.h"
#include "models/onboarding_status.h"
#include "models/onboarding_summary.h"
#include "models/qa_next_response.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <functional>
#include <optional>

class DioClient;

// The service's step-list onboarding endpoints. The payload of a reply is its "data" object,
// else the body when it is an object, else {}. Every failure is logged once
// ("[OnboardingRepository] Error <action>: <error>") and passed on unchanged. Holds only the
// client; the client must outlive every call.
class OnboardingRepository final {
public:
    struct QAAnswer {
        QString stepId;
        QString substepId;
        // Any JSON value.
        std::shared_ptr<const nlohmann::ordered_json> answer;
        QString mode;
        // Sent only when given.
        std::optional<QString> rawContent = {};
    };

    explicit OnboardingRepository(DioClient& client);

    [[nodiscard]] QCoro::Task<OnboardingStatus> getStatus();
    [[nodiscard]] QCoro::Task<OnboardingConfig> getConfig();
    [[nodiscard]] QCoro::Task<OnboardingSummary> getSummary();
    [[nodiscard]] QCoro::Task<QANextResponse> getQANext(QString stepId, QString substepId);
    // The payload's "qaHistoryLength"; 0 when absent, a value of another type is a failure.
    [[nodiscard]] QCoro::Task<qint64> submitQAAnswer(QAAnswer answer);
    [[nodiscard]] QCoro::Task<OnboardingStatus> reset();
    [[nodiscard]] QCoro::Task<OnboardingStatus> retryStep(QString stepId);
    [[nodiscard]] QCoro::Task<OnboardingStatus> skipStep(QString stepId);
    // Body: "step" = stepId, then every entry of data (an entry "step" replaces the id). data
    // must be an object.
    [[nodiscard]] QCoro::Task<void> kickOff(QString stepId, nlohmann::ordered_json data);
    // After success the session context is fetched again; a failure of that is logged and
    // swallowed.
    [[nodiscard]] QCoro::Task<OnboardingStatus> completeOnboarding(QString reason);

    // Tests only: what completeOnboarding runs to refresh the session (unset: the session
    // service's fetch).
    using SessionRefresh = std::function<QCoro::Task<void>()>;
    static void setSessionRefreshForTesting(SessionRefresh refresh);

private:
    DioClient* m_client;
};

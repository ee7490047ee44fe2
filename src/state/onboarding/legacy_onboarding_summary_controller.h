#pragma once

#include "models/onboarding_summary.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class OnboardingRepository;
class OnboardingScheduler;

// The summary that closes the step-list onboarding: loads "/onboarding/summary" once when the
// page opens and, when that first reply has no supporter card yet, once more 4 s later (a
// repeat never schedules another). A failed load keeps its text until a load succeeds.
//
// Lifetime: owned by its page. Destroying it aborts the request in flight and cancels the
// repeat; nothing is announced after. UI thread only.
class LegacyOnboardingSummaryController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    struct Inputs {
        std::shared_ptr<OnboardingRepository> repository;
        // Must outlive the controller.
        OnboardingScheduler* scheduler = nullptr;
        // The user's home, from a freshly fetched session.
        std::function<QCoro::Task<QString>()> homeRoute;
    };

    static constexpr std::chrono::milliseconds kRepeatDelay{4000};

    explicit LegacyOnboardingSummaryController(Inputs inputs, QObject* parent = nullptr);
    ~LegacyOnboardingSummaryController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const std::optional<OnboardingSummary>& summary() const { return m_summary; }
    // "Failed to load summary: " and the failure; empty without one.
    [[nodiscard]] const QString& errorText() const { return m_error; }

    // The first load (isRetry false) or a repeat.
    QCoro::Task<void> fetchSummary(bool isRetry = false);
    // "Continue to Dashboard" and "Continue Anyway".
    QCoro::Task<void> goHome();

Q_SIGNALS:
    void changed();
    void navigateTo(const QString& location);

private:
    Inputs m_inputs;
    PendingRequest m_load;
    std::optional<OnboardingSummary> m_summary;
    QString m_error;
    bool m_loading = true;
    quint64 m_repeat = 0;
};

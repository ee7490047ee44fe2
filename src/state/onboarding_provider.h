#pragma once

#include "models/onboarding_config.h"
#include "models/onboarding_status.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class OnboardingRepository;
class OnboardingScheduler;

// The state of the step-list onboarding page: the step list and the latest status, polling of
// the status while a step runs on the service, and the user's actions (submit, retry, skip,
// complete), one at a time, each with an error text. The page creates one when it opens, calls
// initialize() without waiting, and disposes it when it closes. UI thread only.
//
// Polling: one one-shot timer at a time; the delay before poll n+1 is pollDelay(n). It stops
// when a poll finds no step in progress or the onboarding completed (then one summary request
// follows), on completeOnboarding() and on dispose(). Poll failures never stop it.
class OnboardingProvider final : public QObject {
    Q_OBJECT
public:
    // On the shared client and the system timers.
    explicit OnboardingProvider(QObject* parent = nullptr);
    // Polls through `scheduler`, which must outlive the provider.
    OnboardingProvider(std::shared_ptr<OnboardingRepository> repository,
                       OnboardingScheduler& scheduler, QObject* parent = nullptr);
    ~OnboardingProvider() override;

    [[nodiscard]] const std::optional<OnboardingConfig>& config() const { return m_config; }
    [[nodiscard]] const std::optional<OnboardingStatus>& status() const { return m_status; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] int pollCount() const { return m_pollCount; }
    // From a start of polling until it stops (also while a poll's request runs).
    [[nodiscard]] bool isPolling() const { return m_polling; }
    [[nodiscard]] const QStringList& platforms() const { return m_platforms; }
    [[nodiscard]] const std::optional<QString>& linkedinUsername() const
    {
        return m_linkedinUsername;
    }
    [[nodiscard]] const std::optional<QString>& introPrefill() const { return m_introPrefill; }

    // The configured steps by order; empty before the configuration is loaded.
    [[nodiscard]] QList<OnboardingStep> steps() const;
    [[nodiscard]] std::optional<OnboardingStep> currentStep() const;
    // Completed or skipped steps over configured steps; 0 before both are loaded or without
    // steps.
    [[nodiscard]] double progress() const;
    [[nodiscard]] bool hasInProgressStep() const;
    [[nodiscard]] StepStatus getStepStatus(const QString& stepId) const;

    // Loads the configuration and the status together, at most loadTimeLimit(); a second call
    // while one runs returns at once.
    QCoro::Task<void> initialize();
    // A failure is logged and keeps the last status.
    QCoro::Task<void> refreshStatus();
    // The reply is not kept; a failure is logged.
    QCoro::Task<void> fetchSummary();
    // data: an object (the page's fields). False when an action runs or it failed (error set).
    QCoro::Task<bool> submitStep(QString stepId, nlohmann::ordered_json data);
    QCoro::Task<bool> retryStep(QString stepId);
    QCoro::Task<bool> skipStep(QString stepId);
    QCoro::Task<bool> completeOnboarding();
    // Removes a picked platform unless it is the last one; adds one not picked. Always notifies.
    void togglePlatform(const QString& platform);
    void setLinkedinUsername(QString username);
    // Stops polling; nothing notifies afterwards.
    void dispose();

    // 20 s for poll count 0, 15 s for 1 to 3, 10 s for 4 to 8, 5 s from 9 on.
    [[nodiscard]] static std::chrono::milliseconds pollDelay(int pollCount);
    // The introduction offered for the profile (its "data" object, else itself): "name - intro",
    // the introduction alone without a name, "name - " without an introduction; nothing when
    // both are empty. An introduction that already starts with "name - " is not doubled.
    [[nodiscard]] static std::optional<QString>
    introPrefillFrom(const nlohmann::ordered_json& profile);

    static constexpr std::chrono::milliseconds kLoadTimeLimit{15000};
    // Tests only: how long the timers really wait for one nominal second (unset: a second), and
    // the joined-load limit (unset: kLoadTimeLimit).
    static void setTimeScaleForTesting(std::optional<std::chrono::milliseconds> perSecond);
    static void setLoadTimeLimitForTesting(std::optional<std::chrono::milliseconds> limit);
    // Tests only: where the profile of the prefill comes from (unset: the user service).
    using ProfileSource = std::function<QCoro::Task<std::optional<nlohmann::ordered_json>>()>;
    static void setProfileSourceForTesting(ProfileSource source);

Q_SIGNALS:
    void changed();
    // A poll was scheduled after the nominal delay (diagnostics).
    void pollScheduled(std::chrono::milliseconds delay);

private:
    void startPolling();
    void stopPolling();
    void schedulePoll();
    QCoro::Task<void> pollTick(quint64 session);
    QCoro::Task<void> prefillIntroduction();
    void notify();
    [[nodiscard]] QString statusLine() const;

    std::shared_ptr<OnboardingRepository> m_repository;
    std::optional<OnboardingConfig> m_config;
    std::optional<OnboardingStatus> m_status;
    bool m_loading = false;
    bool m_busy = false;
    bool m_disposed = false;
    std::optional<QString> m_error;
    OnboardingScheduler* m_scheduler = nullptr;
    // The pending poll's handle; 0 when none is pending.
    quint64 m_pollTimer = 0;
    bool m_polling = false;
    // Moves on every start and stop, so a poll that was running then schedules nothing.
    quint64 m_pollSession = 0;
    int m_pollCount = 0;
    QStringList m_platforms{QStringLiteral("twitter")};
    std::optional<QString> m_linkedinUsername;
    std::optional<QString> m_introPrefill;
};

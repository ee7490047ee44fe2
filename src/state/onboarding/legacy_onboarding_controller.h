#pragma once

#include "models/onboarding_config.h"
#include "models/onboarding_status.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class OnboardingProvider;
class OnboardingRepository;
class OnboardingScheduler;

// The step-list onboarding screen: loads the steps and the status through its own
// OnboardingProvider, chooses the one step to show, builds what "Continue" sends, and says
// where to go and which failure to toast. The provider polls the status while a step runs on
// the service (20 s, then 15 s up to the third re-read, 10 s up to the eighth, then 5 s).
//
// Lifetime: owned by its page; destroying it disposes the provider, which cancels its poll and
// announces nothing after. UI thread only.
class LegacyOnboardingController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    struct Inputs {
        std::shared_ptr<OnboardingRepository> repository;
        // Must outlive the controller.
        OnboardingScheduler* scheduler = nullptr;
        // The home route for the window ("/dashboard" wide, "/unified-home" narrow).
        std::function<QString()> windowHome;
    };

    explicit LegacyOnboardingController(Inputs inputs, QObject* parent = nullptr);
    ~LegacyOnboardingController() override;

    [[nodiscard]] OnboardingProvider& provider() const { return *m_provider; }
    [[nodiscard]] Phase phase() const;
    // The provider's failure text; empty without one.
    [[nodiscard]] QString errorText() const;

    // The configured steps by order.
    [[nodiscard]] QList<OnboardingStep> steps() const;
    // The service's current step when the configuration lists it, else the first step by order
    // that is not completed, failed or skipped; nothing when every step is (or there are none).
    [[nodiscard]] std::optional<OnboardingStep> stepToShow() const;
    // Steps exist and every one is completed, failed or skipped.
    [[nodiscard]] bool allStepsFinished() const;
    // False for the introduction while LinkedIn is picked without a username (blank counts as
    // none); true otherwise.
    [[nodiscard]] bool canSubmit(const QString& stepId) const;
    // What "Continue" sends with the step: for the introduction the text, the picked platforms
    // and the LinkedIn username as typed when there is one; for any other step {"input": text}.
    [[nodiscard]] nlohmann::ordered_json submitData(const QString& stepId,
                                                    const QString& text) const;

    // Loads afresh (first opening and "Try Again").
    QCoro::Task<void> initialize();
    QCoro::Task<void> submit(QString stepId, QString text);
    QCoro::Task<void> skip(QString stepId);
    QCoro::Task<void> retry(QString stepId);
    // "Skip for now": home, nothing sent.
    void skipForNow();
    // "Don't show again": completes onboarding on the service, then home (not to the summary,
    // though the reply says completed).
    QCoro::Task<void> dontShowAgain();
    void togglePlatform(const QString& platform);
    void setLinkedinUsername(QString username);

Q_SIGNALS:
    void changed();
    // Replace the location (the page does it after the current frame).
    void navigateTo(const QString& location);
    // An error toast.
    void failureToast(const QString& text);

private:
    void onProviderChanged();
    [[nodiscard]] QString failureOr(const QString& fallback) const;

    Inputs m_inputs;
    std::unique_ptr<OnboardingProvider> m_provider;
    bool m_leftForSummary = false;
    bool m_completing = false;
};

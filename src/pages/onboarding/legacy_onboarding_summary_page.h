#pragma once

#include "state/onboarding/legacy_onboarding_summary_controller.h"
#include "theme/ui/kit/phase_binding.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class PageStates;
class PrimaryButton;

// "/onboarding/summary": "You're all set!" with the success rate, the steps done and the time
// taken, the steps with their outcome, the supporter card (its QR code and link) once the
// service has made one, and "Continue to Dashboard". Loading shows the step-list skeleton; a
// failed load offers "Retry" and "Continue Anyway".
class OnboardingSummaryPage final : public QWidget {
    Q_OBJECT
public:
    enum class BadgeTone { success, warning, error, neutral };

    struct Badge {
        QString label;
        BadgeTone tone = BadgeTone::neutral;

        friend bool operator==(const Badge&, const Badge&) = default;
    };

    struct Environment {
        // Built by the route builder; the page owns it and starts its load.
        std::unique_ptr<LegacyOnboardingSummaryController> controller;
        // Puts the support link on the clipboard (unset: the system clipboard).
        std::function<void(const QString&)> copyText;
    };

    explicit OnboardingSummaryPage(Environment environment, QWidget* parent = nullptr);
    ~OnboardingSummaryPage() override;

    // The success rate, the steps done and, with a duration, the time taken.
    [[nodiscard]] static QList<Badge> badgesFor(const OnboardingSummary& summary);
    // "Done", "Failed", "Skipped", "Pending".
    [[nodiscard]] static QString statusLabel(OnboardingStepState state);

    [[nodiscard]] LegacyOnboardingSummaryController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    // Null while not shown.
    [[nodiscard]] QWidget* stepList() const { return m_stepList; }
    [[nodiscard]] QWidget* supporterSection() const { return m_supporter; }
    [[nodiscard]] QWidget* qrBox() const { return m_qr; }
    [[nodiscard]] QWidget* copyButton() const { return m_copy; }
    [[nodiscard]] PrimaryButton* continueButton() const;

private:
    void refresh();
    QWidget* buildContent();
    void copyLink();

    std::unique_ptr<LegacyOnboardingSummaryController> m_controller;
    std::function<void(const QString&)> m_copyText;
    PageStates* m_states = nullptr;
    PhaseSource m_phases;
    QPointer<QWidget> m_stepList;
    QPointer<QWidget> m_supporter;
    QPointer<QWidget> m_qr;
    QPointer<QWidget> m_copy;
    QPointer<PrimaryButton> m_continue;
};

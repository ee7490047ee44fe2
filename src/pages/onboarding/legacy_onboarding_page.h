#pragma once

#include "state/onboarding/legacy_onboarding_controller.h"
#include "theme/ui/kit/phase_binding.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ElegantTextField;
class OnboardingProgress;
class OnboardingStepCard;
class PageStates;
class QVBoxLayout;
class TextActionButton;
class TopBarIconButton;

// "/onboarding": the older step-list onboarding. A top bar with "Onboarding options" ("Skip
// for now", "Don't show again"), then the loading skeleton, the error with "Try Again", or the
// progress header and the card of the one step at hand (the all-complete panel once every step
// is finished). Moves to the summary when the service says onboarding is completed.
class OnboardingPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Built by the route builder; the page owns it and starts its load.
        std::unique_ptr<LegacyOnboardingController> controller;
    };

    explicit OnboardingPage(Environment environment, QWidget* parent = nullptr);
    ~OnboardingPage() override;

    [[nodiscard]] LegacyOnboardingController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] TopBarIconButton* optionsButton() const { return m_options; }
    // Null while not shown.
    [[nodiscard]] OnboardingProgress* progress() const;
    [[nodiscard]] OnboardingStepCard* card() const;
    [[nodiscard]] QWidget* allCompletePanel() const { return m_allComplete; }
    [[nodiscard]] ElegantTextField* linkedinField() const;
    // "twitter" or "linkedin"; null while the introduction is not shown.
    [[nodiscard]] TextActionButton* platformChip(const QString& platform) const;

    // The options menu's choices: "skip_now", "dont_show".
    void chooseOption(const QString& value);

private:
    void refresh();
    QWidget* buildContent();
    void refreshContent();
    void refreshStepArea();
    QWidget* buildPlatformPicker();
    void refreshPlatformPicker();
    void openOptions();

    std::unique_ptr<LegacyOnboardingController> m_controller;
    PageStates* m_states = nullptr;
    PhaseSource m_phases;
    TopBarIconButton* m_options = nullptr;
    QPointer<QVBoxLayout> m_column;
    QPointer<OnboardingProgress> m_progress;
    QPointer<QVBoxLayout> m_stepArea;
    QPointer<OnboardingStepCard> m_card;
    QPointer<QWidget> m_allComplete;
    QString m_cardKey;
    QPointer<QWidget> m_picker;
    QPointer<QVBoxLayout> m_pickerLayout;
    QPointer<QWidget> m_chips;
    QPointer<TextActionButton> m_twitterChip;
    QPointer<TextActionButton> m_linkedinChip;
    QPointer<QWidget> m_linkedinBlock;
    QPointer<ElegantTextField> m_linkedin;
};

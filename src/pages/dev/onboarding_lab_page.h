#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class ElegantDropdownButton;
class ElegantSwitch;
class OnboardingLabController;
class PrimaryButton;
class TextActionButton;

// "See how setup works": the launcher of the onboarding demonstration. Start walks the real
// onboarding from the persona pick with example data; Jump lands on a chosen step as a chosen
// sample persona. The page draws its controller's choices and turns taps into its calls.
class OnboardingLabPage final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::unique_ptr<OnboardingLabController> controller;
    };

    explicit OnboardingLabPage(Params params, QWidget* parent = nullptr);
    ~OnboardingLabPage() override;

    [[nodiscard]] OnboardingLabController& controller() const { return *m_controller; }
    [[nodiscard]] PrimaryButton* startButton() const { return m_start; }
    [[nodiscard]] ElegantSwitch* newFlowSwitch() const { return m_switch; }
    [[nodiscard]] ElegantDropdownButton* personaPill() const { return m_personaPill; }
    [[nodiscard]] ElegantDropdownButton* stepPill() const { return m_stepPill; }
    [[nodiscard]] TextActionButton* jumpButton() const { return m_jump; }

    // Open the two menus at their pills.
    void openPersonaPopup();
    void openStepPopup();

private:
    void refresh();

    std::unique_ptr<OnboardingLabController> m_controller;
    PrimaryButton* m_start = nullptr;
    ElegantSwitch* m_switch = nullptr;
    ElegantDropdownButton* m_personaPill = nullptr;
    ElegantDropdownButton* m_stepPill = nullptr;
    TextActionButton* m_jump = nullptr;
};

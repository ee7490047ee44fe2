#pragma once

#include "data/persona_role.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The launcher of the onboarding demonstration: the sample persona, the step and the flow a
// developer or demonstrator picks, and Start or Jump, which start a simulated session and hand
// over to the ordinary onboarding pages. Opening it ends a demonstration still running; closing
// it without having launched one leaves none running. Nothing is stored.
class OnboardingLabController final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        // Starts a demonstration (profession type or none, new flow, phase index). Default: the
        // simulated session.
        std::function<void(std::optional<QString>, bool, int)> startDemonstration;
        // Ends any demonstration. Default: empties the onboarding slot.
        std::function<void()> endDemonstration;
        // Replaces the current location.
        std::function<void(const QString&)> go;
    };

    struct PersonaEntry {
        QString label;
        QLatin1String icon;
        bool selected = false;
    };
    struct StepEntry {
        QString title;
        bool selected = false;
    };

    explicit OnboardingLabController(Inputs inputs, QObject* parent = nullptr);
    ~OnboardingLabController() override;

    [[nodiscard]] const PersonaRole& persona() const { return *m_persona; }
    [[nodiscard]] int stepIndex() const { return m_stepIndex; }
    [[nodiscard]] bool newFlow() const { return m_newFlow; }
    [[nodiscard]] bool launched() const { return m_launched; }

    // The persona pill: the chosen role's label.
    [[nodiscard]] QString personaPillText() const;
    // The step pill: the chosen phase's title, or "From the beginning" at the first.
    [[nodiscard]] QString stepPillText() const;
    // Every role of the catalogue, in order, a detailed example marked as such.
    [[nodiscard]] QList<PersonaEntry> personaEntries() const;
    // Every phase of the chosen flow, the business-only one included.
    [[nodiscard]] QList<StepEntry> stepEntries() const;
    // Where Jump starts: the chosen step less the phases before it that the persona does not see.
    [[nodiscard]] int jumpPhaseIndex() const;

    void choosePersona(int index);
    void chooseStep(int index);
    void setNewFlow(bool on);
    // From the persona pick, as a new user would; only the flow carries over.
    void start();
    // At the chosen step with the chosen persona already set.
    void jump();

Q_SIGNALS:
    void changed();

private:
    Inputs m_in;
    const PersonaRole* m_persona;
    int m_stepIndex = 0;
    bool m_newFlow = true;
    bool m_launched = false;
};

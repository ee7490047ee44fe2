#pragma once

#include <QLatin1String>
#include <QString>

#include <span>
#include <vector>

// One phase of the walk: the onboarding module and substep it presents.
struct WalkerPhaseDef {
    QLatin1String moduleId;
    QLatin1String substepId;
    // "meta" for a phase one beat page shows, "research" for the research phase.
    QLatin1String kind;
    QLatin1String title;
    // Shown only to business personas.
    bool businessOnly = false;
};

// The redesigned flow (9 phases) and the classic one (15; only "Where you operate" is
// business-only).
[[nodiscard]] std::span<const WalkerPhaseDef> newFlowWalkerPhases();
[[nodiscard]] std::span<const WalkerPhaseDef> classicWalkerPhases();
// The flow's phases a persona sees, in order: a business-only phase only for a business persona.
[[nodiscard]] std::vector<WalkerPhaseDef> visibleWalkerPhasesFor(const QString& professionType,
                                                                 bool newFlow);

#pragma once

#include "theme/ui/elegant/elegant_tile_surface.h"

// The option tiles of the onboarding screens stand on the design system's tile surface; the names
// stay so that their headers may declare them ahead.
class OnboardingTileSurface final : public ElegantTileSurface {
    Q_OBJECT
public:
    using ElegantTileSurface::ElegantTileSurface;
};
using OnboardingIconBubble = ElegantIconBubble;

#pragma once

#include "theme/control_styles.h"

// Sliders: the part of the track before the thumb in `active`, the rest in `inactive` at
// `inactiveOpacity`, and a round thumb in `thumb`. Metrics in logical pixels at zoom 1.
struct SliderStyle {
    ColorRole active;
    ColorRole inactive;
    double inactiveOpacity = 1;
    ColorRole thumb = nullptr;
    double trackHeight = 4;
    double thumbDiameter = 14;
    // The height of the control (the thumb's room and the press target).
    double height = 28;
};

namespace SliderStyles {
// On a dark player card: a white track and thumb, the inactive track white at 30 %.
inline constexpr SliderStyle onMedia{&KeldTokens::onMedia, &KeldTokens::onMedia, 0.3,
                                     &KeldTokens::onMedia};
} // namespace SliderStyles

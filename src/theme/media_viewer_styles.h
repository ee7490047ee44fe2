#pragma once

#include "theme/keld_palette.h"
#include "theme/text_style.h"
#include "theme/text_styles.h"

#include <QRgb>

// A look of the full-screen media viewer: what lies behind the pictures, its chrome, and how a
// tap and a failed picture behave. The same in both themes: the viewer is always dark.
struct MediaViewerStyle {
    // Drawn over the window behind the pages.
    QRgb page;
    // The top bar with Close, the position ("2 / 5") and the image actions. Without it: a close
    // button in the top right corner and the position in a pill above the bottom edge.
    bool topBar;
    // A press and release that turns no page closes the viewer.
    bool tapCloses;
    // The corner close button: its glyph, in white.
    double closeIcon;
    // The position pill (shown with more than one picture): its fill, its text in white, and its
    // gap above the bottom edge.
    QRgb pillFill;
    TextStyle pillText;
    double pillBottom;
    // The alpha of the white mark of a picture that failed to load.
    int brokenAlpha;
};

namespace MediaViewerStyles {
// The media of a message, a task or an artifact: black, the top bar with Share and Save.
inline constexpr MediaViewerStyle viewer{
    KeldPalette::black, true, false, 20, KeldPalette::black, TextStyles::labelMedium, 0, 0x8A};
// A post's pictures: the window seen through black at 87 %, a 28 close in the corner, a tap
// anywhere closes, the position in a black pill at 54 % 24 above the bottom, a failed picture's
// mark at 38 %.
inline constexpr MediaViewerStyle carousel{KeldPalette::alpha(KeldPalette::black, 0xDE),
                                           false,
                                           true,
                                           28,
                                           KeldPalette::alpha(KeldPalette::black, 0x8A),
                                           TextStyles::labelEmphasis,
                                           24,
                                           0x61};
} // namespace MediaViewerStyles

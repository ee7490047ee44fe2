#pragma once

#include "theme/box_decoration.h"
#include "theme/keld_tokens.h"

#include <QMarginsF>

// The style records of the control families. A record holds token roles and metrics, never
// colours: a role names a slot of KeldTokens, and the control reads that slot from the theme
// around it at paint time (AppTheme::tokens), so a record looks right in either theme and during
// the change between them. Controls take a record by const reference; the named variants below
// are the only instances.
using ColorRole = QColor KeldTokens::*;

// The colour of `role` in `tokens`.
[[nodiscard]] inline const QColor& roleColor(const KeldTokens& tokens, ColorRole role)
{
    return tokens.*role;
}

// Buttons: a fill (a gradient from `fill` to `fillEnd` when they differ), the content colour of
// label and icon, an outline (none when its colour is transparent), and a wash of `wash` at the
// hover and pressed alphas. Metrics in logical pixels at zoom 1.
struct ButtonStyle {
    ColorRole fill;
    ColorRole fillEnd;
    ColorRole content;
    ColorRole border;
    ColorRole wash;
    int hoverWashAlpha = 20;
    int pressedWashAlpha = 46;
    double height = 44;
    double radius = 8;
    QMarginsF padding{24, 12, 24, 12};
    double iconSize = 18;
    double iconGap = 8;
};

// Text fields: fill, outline, the outline while focused, text, placeholder and the error mark.
struct TextFieldStyle {
    ColorRole fill;
    ColorRole border;
    ColorRole focusBorder;
    ColorRole text;
    ColorRole placeholder;
    ColorRole error;
    double height = 48;
    double radius = 12;
    double borderWidth = 1;
    QMarginsF padding{16, 0, 16, 0};
};

// Cards: fill, outline and up to three shadow layers (transparent layers are not cast).
struct CardStyle {
    ColorRole fill;
    ColorRole border;
    ColorRole shadow1;
    ColorRole shadow2;
    ColorRole shadow3;
    double radius = 16;
    double borderWidth = 0.5;
    QMarginsF padding{20, 20, 20, 20};
};

// Chips and pills: fill, outline and label.
struct ChipStyle {
    ColorRole fill;
    ColorRole border;
    ColorRole label;
    double height = 28;
    double radius = 14;
    double borderWidth = 1;
    QMarginsF padding{12, 0, 12, 0};
};

// List rows: the selected fill, the title and detail lines, the divider, and the hover wash.
struct ListRowStyle {
    ColorRole selectedFill;
    ColorRole title;
    ColorRole detail;
    ColorRole divider;
    ColorRole wash;
    double hoverWashOpacity = 0.05;
    double height = 56;
    QMarginsF padding{16, 8, 16, 8};
};

// Toasts: the card, its text, and the tone of the leading mark and accent edge.
struct ToastStyle {
    ColorRole fill;
    ColorRole border;
    ColorRole text;
    ColorRole tone;
    double radius = 12;
    QMarginsF padding{16, 12, 16, 12};
};

// Sheets and dialogs: the surface, the barrier behind it and its shadow.
struct SheetStyle {
    ColorRole fill;
    ColorRole scrim;
    ColorRole shadow;
    CornerRadii radius = CornerRadii::top(20);
};

// Labels: the colour a label is written in (its text style is named separately).
struct LabelStyle {
    ColorRole color;
};

namespace ButtonStyles {
// The terracotta gradient of a page's main action, white content, black washes.
inline const ButtonStyle primary{&KeldTokens::accent, &KeldTokens::primaryFillEnd,
                                 &KeldTokens::onMedia, &KeldTokens::clearStroke,
                                 &KeldTokens::mediaShade};
// The compact primary of top bars: padding 14×7, radius 6, height 34.
inline const ButtonStyle topBar{&KeldTokens::accent,
                                &KeldTokens::primaryFillEnd,
                                &KeldTokens::onMedia,
                                &KeldTokens::clearStroke,
                                &KeldTokens::mediaShade,
                                20,
                                46,
                                34,
                                6,
                                {14, 7, 14, 7}};
// A secondary action: the secondary surface, a light outline, default text.
inline const ButtonStyle quiet{&KeldTokens::bgSecondary,
                               &KeldTokens::bgSecondary,
                               &KeldTokens::txtPrimary,
                               &KeldTokens::borderLight,
                               &KeldTokens::overlayInk,
                               10,
                               20};
// A destructive action: the danger colour, white content.
inline const ButtonStyle danger{&KeldTokens::statusDanger, &KeldTokens::statusDanger,
                                &KeldTokens::onMedia, &KeldTokens::clearStroke,
                                &KeldTokens::mediaShade};
} // namespace ButtonStyles

namespace TextFieldStyles {
inline const TextFieldStyle standard{&KeldTokens::bgSecondary, &KeldTokens::stroke,
                                     &KeldTokens::focusRing,   &KeldTokens::txtPrimary,
                                     &KeldTokens::txtTertiary, &KeldTokens::statusDanger};
} // namespace TextFieldStyles

namespace CardStyles {
// The clean card: card surface, hairline, the soft shadow (none in dark).
inline const CardStyle clean{&KeldTokens::bgCard, &KeldTokens::cardHairline,
                             &KeldTokens::softShadow1, &KeldTokens::softShadow2,
                             &KeldTokens::softShadow3};
// An approval card: the warm approval surface and its accent outline.
inline const CardStyle approval{&KeldTokens::hitlCardBg,
                                &KeldTokens::hitlBorder,
                                &KeldTokens::hitlAccentShadow,
                                &KeldTokens::hitlCardShadow,
                                &KeldTokens::clearStroke,
                                16,
                                1};
} // namespace CardStyles

namespace ChipStyles {
inline const ChipStyle neutral{&KeldTokens::bgSecondary, &KeldTokens::borderLight,
                               &KeldTokens::txtSecondary};
inline const ChipStyle selected{&KeldTokens::brand, &KeldTokens::brand, &KeldTokens::onAccent};
inline const ChipStyle accent{&KeldTokens::accentTint, &KeldTokens::hitlQuietBorder,
                              &KeldTokens::accent};
} // namespace ChipStyles

namespace ListRowStyles {
inline const ListRowStyle standard{&KeldTokens::bgSecondary, &KeldTokens::txtPrimary,
                                   &KeldTokens::txtSecondary, &KeldTokens::divider,
                                   &KeldTokens::overlayInk};
} // namespace ListRowStyles

namespace ToastStyles {
inline const ToastStyle success{&KeldTokens::bgCard, &KeldTokens::borderLight,
                                &KeldTokens::txtPrimary, &KeldTokens::toastSuccess};
inline const ToastStyle error{&KeldTokens::bgCard, &KeldTokens::borderLight,
                              &KeldTokens::txtPrimary, &KeldTokens::toastError};
inline const ToastStyle info{&KeldTokens::bgCard, &KeldTokens::borderLight, &KeldTokens::txtPrimary,
                             &KeldTokens::toastInfo};
inline const ToastStyle warning{&KeldTokens::bgCard, &KeldTokens::borderLight,
                                &KeldTokens::txtPrimary, &KeldTokens::toastWarning};
} // namespace ToastStyles

namespace SheetStyles {
inline const SheetStyle bottomSheet{&KeldTokens::bgCard, &KeldTokens::scrim,
                                    &KeldTokens::sheetShadow};
inline const SheetStyle dialog{&KeldTokens::bgCard, &KeldTokens::scrim,
                               &KeldTokens::raisedShadowDark, CornerRadii::all(16)};
} // namespace SheetStyles

namespace LabelStyles {
inline const LabelStyle primary{&KeldTokens::txtPrimary};
inline const LabelStyle muted{&KeldTokens::txtSecondary};
inline const LabelStyle tertiary{&KeldTokens::txtTertiary};
inline const LabelStyle accent{&KeldTokens::accent};
inline const LabelStyle danger{&KeldTokens::statusDanger};
} // namespace LabelStyles

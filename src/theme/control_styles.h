#pragma once

#include "models/toast_variant.h"
#include "theme/box_decoration.h"
#include "theme/keld_tokens.h"
#include "theme/text_style.h"
#include "theme/text_styles.h"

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

// A record made of `base` with the fields that `change` sets: a record derived this way names only
// how it differs from the one it is made from.
template <class Style, class Change>
[[nodiscard]] constexpr Style derivedFrom(Style base, Change change)
{
    change(base);
    return base;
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

// Text fields: the fill of the frame; its outline at rest (`borderWidth` wide), focused and in
// error (both `activeBorderWidth` wide) and disabled (the rest colour at `disabledBorderOpacity`,
// `disabledBorderWidth` wide); the text, the disabled text, placeholder and helper line, the
// label at rest and floating, the caret and selection (at `selectionOpacity`), and the error line.
struct TextFieldStyle {
    ColorRole fill;
    ColorRole border;
    ColorRole focusBorder;
    ColorRole text;
    ColorRole placeholder;
    ColorRole error;
    ColorRole disabledText;
    ColorRole label;
    ColorRole floatingLabel;
    ColorRole caret;
    ColorRole helper;
    double borderWidth = 0.6;
    double activeBorderWidth = 1;
    double disabledBorderOpacity = 0.4;
    double disabledBorderWidth = 0.5;
    double selectionOpacity = 0.3;
    double radius = 8;
    QMarginsF padding{16, 12, 16, 12};
    double affixGap = 8;
    double subtextGap = 6;
};

// Cards: fill, outline and up to three shadow layers (transparent layers are not cast); the
// body's direction and the room between its widgets (`spacing`, not scaled by the zoom); and the
// width of the accent bar a card may be given, which covers its left edge and moves the content
// right by as much.
struct CardStyle {
    ColorRole fill;
    ColorRole border;
    ColorRole shadow1;
    ColorRole shadow2;
    ColorRole shadow3;
    double radius = 16;
    double borderWidth = 0.5;
    QMarginsF padding{20, 20, 20, 20};
    Qt::Orientation body = Qt::Vertical;
    double spacing = 0;
    double accentBarWidth = 4;
};

// Choice cards, the large option cards of a choice between a few ways on: the title and the
// description in their text styles and roles, the chevron ending a card that lies in a row in
// `chevron` at rest (hovered, it takes the card's accent and moves `chevronNudge` to the right),
// the accent bubble of `bubbleSize`. `padding` surrounds the content; `rowGap` parts bubble, text
// and chevron of a card in a row, `stackGap` the bubble from the text of a stacked card,
// `textGap` the title from the description and `cardGap` the cards of a list. The panel under
// the card blends its hovered look over `animationMs`. Metrics in logical pixels at zoom 1.
struct ChoiceCardStyle {
    ColorRole title;
    ColorRole description;
    ColorRole chevron;
    TextStyle titleText;
    TextStyle descriptionText;
    double padding = 20;
    double rowGap = 16;
    double stackGap = 14;
    double textGap = 4;
    double cardGap = 14;
    double bubbleSize = 44;
    double chevronWidth = 26;
    double chevronHeight = 20;
    double chevronSize = 20;
    double chevronNudge = 4;
    int animationMs = 220;
};

// Chips and pills: fill and outline (each at its opacity; no outline when the outline's colour is
// transparent) and label. Pills are as tall as their label's lines and the padding. A role left
// null takes the colour of the chip's tone (status chips), which is data, not a theme slot.
//
// A status chip (ElegantToneChip) also takes from its record the label's type and whether it wraps,
// the room beside the label, and an accent for its null roles in place of the tone (adapted to the
// theme's darkness when `adaptAccent`, as AppTheme::accentAdapted does).
struct ChipStyle {
    ColorRole fill;
    ColorRole border;
    ColorRole label;
    double fillOpacity = 1;
    double borderOpacity = 1;
    double radius = 8;
    double borderWidth = 1;
    QMarginsF padding{16, 8, 16, 8};
    // The line height is Inter's own line box (ascender + descender).
    TextStyle text = TextStyles::eyebrow.withSpacing(0.3).withHeight(1.21);
    bool wraps = true;
    // Between the label and a widget put beside it (not scaled by the zoom).
    double spacing = 0;
    ColorRole accent = nullptr;
    bool adaptAccent = false;
};

// List rows: the leading icon (at `iconOpacity`), the label, the optional dot, and the trailing
// chevron (at `chevronOpacity`); rows with more lines write the line under the label in
// `subtitle` and times and counts in `meta`, and rows with a surface fill it (none when the fill
// is transparent) with corners of `radius`. A role left null takes the row's own colour (the mark
// of an unread notification). Metrics in logical pixels at zoom 1.
struct ListRowStyle {
    ColorRole icon;
    ColorRole title;
    ColorRole dot;
    ColorRole chevron;
    double iconOpacity = 0.8;
    double chevronOpacity = 0.35;
    double iconSize = 20;
    double iconGap = 14;
    double dotSize = 8;
    double dotGap = 10;
    double trailingGap = 8;
    double chevronSize = 18;
    QMarginsF padding{16, 16, 16, 16};
    ColorRole subtitle = &KeldTokens::txtSecondary;
    ColorRole meta = &KeldTokens::txtTertiary;
    ColorRole fill = &KeldTokens::clearStroke;
    double radius = 0;
};

// Toasts: the card (fill, hairline outline), its title and message, the close glyph, and the tone
// of the accent bar, the badge (the tone at `badgeOpacity` under the tone's icon) and the action
// labels. Metrics in logical pixels at zoom 1; the outline width stays a hairline at every zoom.
struct ToastStyle {
    ColorRole fill;
    ColorRole border;
    ColorRole text;
    ColorRole message;
    ColorRole closeGlyph;
    ColorRole tone;
    double radius = 6;
    double borderWidth = 0.5;
    double barWidth = 4;
    double badgePadding = 12;
    double badgeSize = 28;
    double badgeIconSize = 16;
    double badgeOpacity = 0.12;
    double textPaddingV = 12;
};

// Sheets and dialogs: the surface (none for raw sheets, whose content paints itself), the
// barrier behind it, the drag handle (at `handleOpacity`; none when its width is 0), the corners
// and the padding around the content.
struct SheetStyle {
    ColorRole fill;
    ColorRole scrim;
    ColorRole handle;
    double handleOpacity = 1;
    CornerRadii radius = CornerRadii::top(20);
    double handleWidth = 0;
    double handleHeight = 4;
    double handleTop = 0;
    double handleRadius = 2;
    QMarginsF padding{};
};

// Labels: the colour a label is written in (its text style is named separately).
struct LabelStyle {
    ColorRole color;
};

namespace ButtonStyles {
// The terracotta gradient of a page's main action, white content, black washes.
inline constexpr ButtonStyle primary{&KeldTokens::accent, &KeldTokens::primaryFillEnd,
                                     &KeldTokens::onMedia, &KeldTokens::clearStroke,
                                     &KeldTokens::mediaShade};
// The compact primary of top bars: padding 14×7, radius 6, height 34.
inline constexpr ButtonStyle topBar{&KeldTokens::accent,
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
inline constexpr ButtonStyle quiet{&KeldTokens::bgSecondary,
                                   &KeldTokens::bgSecondary,
                                   &KeldTokens::txtPrimary,
                                   &KeldTokens::borderLight,
                                   &KeldTokens::overlayInk,
                                   10,
                                   20};
// A destructive action: the danger colour, white content.
inline constexpr ButtonStyle danger{&KeldTokens::statusDanger, &KeldTokens::statusDanger,
                                    &KeldTokens::onMedia, &KeldTokens::clearStroke,
                                    &KeldTokens::mediaShade};
// A destructive action drawn quietly: the card surface, a danger outline and danger label.
inline constexpr ButtonStyle dangerOutline{&KeldTokens::bgCard, &KeldTokens::bgCard,
                                           &KeldTokens::statusDanger, &KeldTokens::statusDanger,
                                           &KeldTokens::overlayInk};
} // namespace ButtonStyles

namespace TextFieldStyles {
// The outlined field with a floating label: card fill, light outline, accent focus and caret.
inline constexpr TextFieldStyle standard{
    &KeldTokens::bgCard,      &KeldTokens::borderLight,  &KeldTokens::accent,
    &KeldTokens::txtPrimary,  &KeldTokens::txtTertiary,  &KeldTokens::statusDanger,
    &KeldTokens::txtTertiary, &KeldTokens::txtSecondary, &KeldTokens::accent,
    &KeldTokens::accent,      &KeldTokens::txtTertiary};
} // namespace TextFieldStyles

// Skeleton placeholders (SkeletonBlock, SkeletonLine): shapes in `fill` at `opacity` (1: the
// role's own colour), the secondary ones at `secondaryOpacity`, bars rounded by `radius`. Sizes
// are logical pixels, scaled by the zoom around the part when `followsZoom` is set. With a
// `fadeTo` role each shape is a soft horizontal gradient: from its fill on the left to `fadeTo`
// at `fadeToOpacity` on the right.
//
// With a `sweep` role a skeleton block shimmers: a band of that colour, as wide as each shape,
// crosses every shape from left to right every 1.5 s, slow at both ends, then again from the
// left; only while the block is shown, and not at all while the desktop asks for less motion
// (the shapes then stand plain). With `fitsWidth` a shape of a fixed width is held to the room
// the block has (a narrow block shortens its bars rather than cutting them off). With
// `keepsRoom` a block keeps room for its shapes of a fixed width, as a row of fixed placeholder
// lines does: it is never narrower than the widest reach of those standing from the left plus
// the widest of those standing from the right, nor than a centred one.
struct SkeletonStyle {
    ColorRole fill;
    double opacity = 1;
    double secondaryOpacity = 0.7;
    bool followsZoom = false;
    double radius = 4;
    ColorRole fadeTo = nullptr;
    double fadeToOpacity = 1;
    ColorRole sweep = nullptr;
    bool fitsWidth = false;
    bool keepsRoom = false;
};

// The state card of a page's error and empty phases (StateCard): a line icon of `iconSize` in
// `icon` at `iconOpacity`, the title and the message under it, centred and wrapping, and the
// action button; between stretches of `topStretch` and `bottomStretch` (0: none) so that the
// card stands in the body's upper middle. Metrics in logical pixels at zoom 1.
//
// A carded state card stands its content in the design system's card (ElegantCard), at most
// `cardMaxWidth` wide (0: no limit), at the top of the body inside `bodyMargins`: across that
// width when `cardFillsWidth`, else as wide as its content asks, centred. `margins` then pad the
// content inside the card. The action is a primary button, or with `textAction` an accent text
// button in `actionStyle`, its accent made legible on the ground when `legibleAction`.
//
// A `leftAligned` card stands its icon, texts and action at the left edge instead of centred.
// With `followsZoom` its margins and spacing (and the room of `markSpace` and `actionSpace`)
// follow the zoom around it. A title or message without a role keeps the label's own text
// colour.
//
// A card with a `panelFill` (and not carded) stands its content in a flat box of its own instead
// of the design system's card: that fill, corners of `panelRadius`, a 1-wide edge in
// `panelBorder` (none: no edge), no shadow; `margins` pad the content inside the box, with the
// zoom.
//
// With `actionBeside` (not taken by a panel style) the action stands at the right of the texts,
// vertically centred and `besideSpacing` from them; the texts, left-aligned, take the rest of the
// width and keep `spacing` between them. `actionHeight` above 0 makes the primary button that
// high. A carded card with a `cardAccent` role wears that colour as the card's accent (as does
// the card of cardedStateCard()).
//
// A text action is drawn in `actionColour` when set instead of the accent. A carded card that
// `spansBand` stands across the whole width inside `bodyMargins`, no room left beside it.
//
// A card with a `tapRadius` above 0 (neither carded nor a panel style) stands its parts top-down
// in a tap block of those corners inside `bodyMargins`: the tap surface's hover wash, ink and
// focus ring, no fill; `margins` pad the content inside the block, with the zoom. A tap on the
// block runs the content's onTap.
struct StateCardStyle {
    ColorRole icon;
    double iconOpacity = 1;
    double iconSize = 64;
    ColorRole title;
    TextStyle titleStyle;
    ColorRole message;
    TextStyle messageStyle;
    QMarginsF margins{24, 24, 24, 24};
    double spacing = 16;
    int topStretch = 1;
    int bottomStretch = 2;
    bool carded = false;
    double cardMaxWidth = 0;
    QMarginsF bodyMargins{};
    bool cardFillsWidth = false;
    bool textAction = false;
    TextStyle actionStyle = TextStyles::actionLabel;
    bool legibleAction = false;
    bool leftAligned = false;
    bool followsZoom = false;
    ColorRole panelFill = nullptr;
    ColorRole panelBorder = nullptr;
    double panelRadius = 8;
    bool actionBeside = false;
    double besideSpacing = 16;
    double actionHeight = 0;
    ColorRole cardAccent = nullptr;
    ColorRole actionColour = nullptr;
    bool spansBand = false;
    // Room added to the spacing under the mark and above the action (0: none).
    double markSpace = 0;
    double actionSpace = 0;
    // With `textAction`: the accent adapted to the theme's darkness instead.
    bool adaptedAction = false;
    // The icon at the left of the texts and the action, at their top and `iconGap` from them,
    // instead of above them; `margins` then pad the row, `spacing` parts the column beside the
    // icon.
    bool iconBeside = false;
    double iconGap = 12;
    double tapRadius = 0;
};

namespace SkeletonStyles {
// Placeholder bars of the set-up lists: the neutral border at 25 % (a card's title) and 15 %
// (its line), with the zoom.
inline constexpr SkeletonStyle setupList{&KeldTokens::borderNeutral, 0.25, 0.15, true};
// Placeholder cards of member and task lists: the light border colour.
inline constexpr SkeletonStyle card{&KeldTokens::borderLight};
// Placeholder bars of settings pages: the neutral border at 30 %, with the zoom.
inline constexpr SkeletonStyle settingsBar{&KeldTokens::borderNeutral, 0.3, 0.3, true};
// The same with corners of 6 (the header bars and blank cards of a connection's settings).
inline constexpr SkeletonStyle settingsBlock{&KeldTokens::borderNeutral, 0.3, 0.3, true, 6};
// Placeholders in the theme's shimmer colour (the scheduled-work and broadcast pages).
inline constexpr SkeletonStyle shimmer{&KeldTokens::shimmerBase};
// Placeholder blocks of the ads pages: the tertiary text at 18 %; a block keeps room for its
// bars.
inline constexpr SkeletonStyle tertiaryFaint{
    .fill = &KeldTokens::txtTertiary, .opacity = 0.18, .keepsRoom = true};
// Placeholder blocks of the supporter pages: the shimmer colour with the zoom, corners of 10
// (tabs), 14 (supporter rows), 16 (cards) and 20 (the pass).
inline constexpr SkeletonStyle supporterTab{&KeldTokens::shimmerBase, 1, 0.7, true, 10};
inline constexpr SkeletonStyle supporterRow{&KeldTokens::shimmerBase, 1, 0.7, true, 14};
inline constexpr SkeletonStyle supporterCard{&KeldTokens::shimmerBase, 1, 0.7, true, 16};
inline constexpr SkeletonStyle supporterPass{&KeldTokens::shimmerBase, 1, 0.7, true, 20};
// The same, with the zoom (the home cards).
inline constexpr SkeletonStyle shimmerZoomed{&KeldTokens::shimmerBase, 1, 0.7, true};
// The placeholder cards of the task list: the overlay ink at 8 % (the card) with its bars over
// it, rounded by 4, with the zoom.
inline constexpr SkeletonStyle taskCard{&KeldTokens::overlayInk, 0.08, 0.08, true};
// The placeholder bubbles of the chat transcript: the primary text colour fading from 6 % to
// 3 % across each bubble, rounded by 12.
inline constexpr SkeletonStyle chatTranscript{&KeldTokens::txtPrimary, 0.06, 0.06, false, 12,
                                              &KeldTokens::txtPrimary, 0.03};
// The default placeholder bubbles of a conversation: the shimmer base fading into its highlight,
// both at 80 %, rounded by 12.
inline constexpr SkeletonStyle conversationTranscript{
    &KeldTokens::shimmerBase, 0.8, 0.8, false, 12, &KeldTokens::shimmerHighlight, 0.8};
// The text bars of a loading link card: the secondary text colour at 10 % (title) and 6 %
// (subtitle), with the zoom.
inline constexpr SkeletonStyle linkCard{&KeldTokens::txtSecondary, 0.10, 0.06, true, 3};
// The placeholders of the profile page: the secondary text colour at 9 %.
inline constexpr SkeletonStyle profile{&KeldTokens::txtSecondary, 0.09};
// The shimmering placeholders of onboarding: the shimmer base swept by its highlight, with the
// zoom, held to the room of a narrow block.
inline constexpr SkeletonStyle onboarding{.fill = &KeldTokens::shimmerBase,
                                          .followsZoom = true,
                                          .sweep = &KeldTokens::shimmerHighlight,
                                          .fitsWidth = true};
// The tiles of the leader profile's placeholder: the shimmer base, corners of 12, not zoomed.
inline constexpr SkeletonStyle shimmerTile{&KeldTokens::shimmerBase, 1, 0.7, false, 12};
// The placeholder bars of the report, update and notification pages: the tertiary text colour
// at 8 %, rounded by 4; the avatar's disc (36) of a notification row, rounded by 18.
inline constexpr SkeletonStyle reportBar{&KeldTokens::txtTertiary, 0.08, 0.08};
inline constexpr SkeletonStyle reportDisc{&KeldTokens::txtTertiary, 0.08, 0.08, false, 18};
// The same for the placeholder cards of the digest history, rounded by 16.
inline constexpr SkeletonStyle reportCard{&KeldTokens::txtTertiary, 0.08, 0.08, false, 16};
} // namespace SkeletonStyles

namespace StateCardStyles {
// A page's load error: the danger mark at half strength over the message as a headline.
inline constexpr StateCardStyle pageError{&KeldTokens::statusDanger,
                                          0.5,
                                          64,
                                          &KeldTokens::txtPrimary,
                                          TextStyles::headlineMedium,
                                          &KeldTokens::txtSecondary,
                                          TextStyles::bodyMedium};
// The same in the middle of the body, as much room above as below (a detail page's failed load).
inline constexpr StateCardStyle pageErrorCentred =
    derivedFrom(pageError, [](StateCardStyle& s) { s.bottomStretch = 1; });
// A quiet load error: the tertiary mark (48) over the message in secondary text and the page's
// retry link, 12 apart, in the middle of the body.
inline constexpr StateCardStyle quietError = derivedFrom(pageErrorCentred, [](StateCardStyle& s) {
    s.icon = &KeldTokens::txtTertiary;
    s.iconOpacity = 1;
    s.iconSize = 48;
    s.margins = {12, 12, 12, 12};
    s.spacing = 12;
});
// A record that is not there (or could not be read): a quiet tertiary mark (36) over a card
// heading and the message, 10 apart, with the way back as a primary button.
inline constexpr StateCardStyle notFound = derivedFrom(pageError, [](StateCardStyle& s) {
    s.icon = &KeldTokens::txtTertiary;
    s.iconOpacity = 1;
    s.iconSize = 36;
    s.titleStyle = TextStyles::cardHeading;
    s.spacing = 10;
});
// The error of the supporter pages: the danger mark (40) at half strength over the message in
// default text and the retry button, 12 apart, in the middle of the body.
inline constexpr StateCardStyle supporterError =
    derivedFrom(pageErrorCentred, [](StateCardStyle& s) {
        s.iconSize = 40;
        s.message = &KeldTokens::txtPrimary;
        s.margins = {24, 32, 24, 32};
        s.spacing = 12;
    });
// The failed check of a set-up wizard's step, in the step's own column: the danger mark (40)
// over the headline, the message in secondary text and the way back as a primary button, 12
// apart with the zoom, the stretches left to the column.
inline constexpr StateCardStyle setupCheckError = derivedFrom(pageError, [](StateCardStyle& s) {
    s.iconOpacity = 1;
    s.iconSize = 40;
    s.margins = {0, 0, 0, 0};
    s.spacing = 12;
    s.topStretch = 0;
    s.bottomStretch = 0;
    s.followsZoom = true;
});
// The states of a connection's settings, as cards across the page's column (cardedStateCard):
// a row heading over the message in secondary text and the page's button at the left, 10 apart
// with the zoom; the error card with the accent edge.
inline constexpr StateCardStyle connectionSettingsEmpty =
    derivedFrom(setupCheckError, [](StateCardStyle& s) {
        s.icon = nullptr;
        s.iconSize = 64;
        s.titleStyle = TextStyles::rowHeading;
        s.messageStyle = TextStyles::cardText;
        s.spacing = 10;
        s.leftAligned = true;
    });
inline constexpr StateCardStyle connectionSettingsError = derivedFrom(
    connectionSettingsEmpty, [](StateCardStyle& s) { s.cardAccent = &KeldTokens::accent; });
// The load error of the notification settings, as a card across the column with the accent
// edge (cardedStateCard): a section label over the failure in secondary card text and the page's
// own retry link at the left, 8 apart with the zoom.
inline constexpr StateCardStyle notificationsSettingsError =
    derivedFrom(connectionSettingsError, [](StateCardStyle& s) {
        s.titleStyle = TextStyles::sectionLabel;
        s.spacing = 8;
    });
// What must be in place before a set-up wizard starts, as a card across the step
// (cardedStateCard): the accent mark (22) beside a strong label over the detail in small
// secondary text, 4 apart, the mark 12 from them.
inline constexpr StateCardStyle setupPrerequisite =
    derivedFrom(connectionSettingsEmpty, [](StateCardStyle& s) {
        s.icon = &KeldTokens::accent;
        s.iconSize = 22;
        s.titleStyle = TextStyles::labelStrong;
        s.messageStyle = TextStyles::bodySmall;
        s.spacing = 4;
        s.followsZoom = false;
        s.iconBeside = true;
    });
// A failure at the head of a page's column, as a card (cardedStateCard): the alert mark (18)
// beside the message in the card's own text colour, 10 from it, at the left.
inline constexpr StateCardStyle inlineWarning =
    derivedFrom(setupPrerequisite, [](StateCardStyle& s) {
        s.icon = &KeldTokens::statusAlert;
        s.iconSize = 18;
        s.message = nullptr;
        s.messageStyle = TextStyles::cardText;
        s.iconGap = 10;
    });
// The same in the accent mark, the card with the accent edge (a library plan that did not load).
inline constexpr StateCardStyle inlineAccentWarning =
    derivedFrom(inlineWarning, [](StateCardStyle& s) {
        s.icon = &KeldTokens::accent;
        s.cardAccent = &KeldTokens::accent;
    });
// The carded states of the scheduled-work pages: the warning mark (28) over a card heading and
// the message, "Try again" under them, in a card at most 480 wide; the empty card in the accent
// mark (32) with an optional text link, at most 520 wide.
inline constexpr StateCardStyle scheduledError = derivedFrom(notFound, [](StateCardStyle& s) {
    s.icon = &KeldTokens::toneWarning;
    s.iconSize = 28;
    s.margins = {0, 0, 0, 0};
    s.topStretch = 0;
    s.bottomStretch = 1;
    s.carded = true;
    s.cardMaxWidth = 480;
    s.bodyMargins = {24, 48, 24, 24};
});
inline constexpr StateCardStyle scheduledEmpty = derivedFrom(scheduledError, [](StateCardStyle& s) {
    s.icon = &KeldTokens::accent;
    s.iconSize = 32;
    s.margins = {8, 16, 8, 16};
    s.cardMaxWidth = 520;
    s.bodyMargins = {24, 32, 24, 24};
    s.textAction = true;
});
// The failed load of the broadcast pages: the danger mark (64) at half strength over the message
// in large default text and an accent "Try Again" link, 12 apart, in the body's upper middle.
inline constexpr StateCardStyle broadcastError = derivedFrom(pageError, [](StateCardStyle& s) {
    s.message = &KeldTokens::txtPrimary;
    s.messageStyle = TextStyles::bodyLarge;
    s.margins = {0, 0, 0, 0};
    s.spacing = 12;
    s.textAction = true;
});
// The failed load of a team member: the secondary mark (48) over the message in secondary text
// and the retry button, 16 apart, in the body's upper middle.
inline constexpr StateCardStyle teamMemberError = derivedFrom(pageError, [](StateCardStyle& s) {
    s.icon = &KeldTokens::txtSecondary;
    s.iconOpacity = 1;
    s.iconSize = 48;
});
// The message cards of a layout's drill-down: the secondary mark (28) over a title and the
// message at the left, 8 apart, in a card across the body, "Try again" a link in the primary
// text, with the zoom.
inline constexpr StateCardStyle layoutMessage = derivedFrom(teamMemberError, [](StateCardStyle& s) {
    s.iconSize = 28;
    s.titleStyle = TextStyles::nameTitle.withSpacing(0);
    s.messageStyle = TextStyles::menuLabel;
    s.margins = {0, 0, 0, 0};
    s.spacing = 8;
    s.topStretch = 0;
    s.bottomStretch = 0;
    s.carded = true;
    s.textAction = true;
    s.actionStyle = TextStyles::buttonLabel.withSpacing(0);
    s.leftAligned = true;
    s.followsZoom = true;
    s.actionColour = &KeldTokens::txtPrimary;
    s.spansBand = true;
});
// The goals, subjects and input-streams pages: a 40 mark over a card heading, the message and
// the page's buttons side by side, in a card across the band (at most 620).
inline constexpr StateCardStyle goalsNotice = derivedFrom(scheduledError, [](StateCardStyle& s) {
    s.icon = &KeldTokens::accentAdapted;
    s.iconSize = 40;
    s.margins = {24, 28, 24, 28};
    s.cardMaxWidth = 620;
    s.bodyMargins = {16, 16, 16, 16};
    s.cardFillsWidth = true;
});
// The same card with the warning mark (a load that failed).
inline constexpr StateCardStyle goalsWarning =
    derivedFrom(goalsNotice, [](StateCardStyle& s) { s.icon = &KeldTokens::accent; });
// The load error of the subjects page: a section label over the message, the Retry button (44
// high) beside them, in an accented card across the band (at most 1280).
inline constexpr StateCardStyle subjectsError = derivedFrom(goalsNotice, [](StateCardStyle& s) {
    s.icon = &KeldTokens::txtTertiary;
    s.iconSize = 64;
    s.titleStyle = TextStyles::sectionLabel;
    s.messageStyle = TextStyles::cardText;
    s.margins = {20, 18, 20, 18};
    s.spacing = 6;
    s.cardMaxWidth = 1280;
    s.actionBeside = true;
    s.actionHeight = 44;
    s.cardAccent = &KeldTokens::accent;
});
// The strategies list without a play: the accent mark (36) over a card heading, the message
// and the page's button, in a card across the band (at most 560).
inline constexpr StateCardStyle strategiesEmpty = derivedFrom(goalsNotice, [](StateCardStyle& s) {
    s.iconSize = 36;
    s.cardMaxWidth = 560;
});
// A strategy that is not there any more: the tertiary mark (44) over a card heading, the message
// and the way back, 10 apart, in the body's upper middle.
inline constexpr StateCardStyle strategyMissing =
    derivedFrom(notFound, [](StateCardStyle& s) { s.iconSize = 44; });
// The load error of the contact and list pages: the brand mark (40) over a small headline and
// the message, in a plain body's margins and spacing, a little above the middle; the list's
// parts 10 apart.
inline constexpr StateCardStyle contactLoadError = derivedFrom(notFound, [](StateCardStyle& s) {
    s.icon = &KeldTokens::brand;
    s.iconSize = 40;
    s.titleStyle = TextStyles::headlineSmall;
    s.margins = {9, 9, 9, 9};
    s.spacing = 6;
});
inline constexpr StateCardStyle listLoadError =
    derivedFrom(contactLoadError, [](StateCardStyle& s) { s.spacing = 10; });
// A competitor that could not be read: the secondary mark (40) over the message in secondary
// text and an adapted accent "Try again" link, in a plain body's margins and spacing with 12
// more under the mark and 8 more above the link, a third of the way down.
inline constexpr StateCardStyle competitorError =
    derivedFrom(contactLoadError, [](StateCardStyle& s) {
        s.icon = &KeldTokens::txtSecondary;
        s.textAction = true;
        s.markSpace = 12;
        s.actionSpace = 8;
        s.adaptedAction = true;
    });
// A step of a walk-through that stalled: the message as a headline over the reason in secondary
// text and a legible accent Retry link, 10 apart and 40 below the top, with the zoom.
inline constexpr StateCardStyle stalledStep = derivedFrom(pageError, [](StateCardStyle& s) {
    s.icon = &KeldTokens::txtTertiary;
    s.iconOpacity = 1;
    s.margins = {0, 40, 0, 0};
    s.spacing = 10;
    s.topStretch = 0;
    s.bottomStretch = 0;
    s.textAction = true;
    s.actionStyle = TextStyles::labelLarge.withWeight(600);
    s.legibleAction = true;
    s.followsZoom = true;
});
// The failed load of a live feed: its message in card text over a "Try again" link in strong
// accent, 8 apart at the left of a flat box (the card's fill, the light edge, corners of 8)
// padded by 16, at the top of the body.
inline constexpr StateCardStyle feedPanelError = derivedFrom(notFound, [](StateCardStyle& s) {
    s.iconSize = 64;
    s.message = &KeldTokens::txtPrimary;
    s.messageStyle = TextStyles::cardText;
    s.margins = {16, 16, 16, 16};
    s.spacing = 8;
    s.topStretch = 0;
    s.bottomStretch = 0;
    s.textAction = true;
    s.actionStyle = TextStyles::labelStrong;
    s.leftAligned = true;
    s.panelFill = &KeldTokens::bgCard;
    s.panelBorder = &KeldTokens::borderLight;
});
// A compiled report that could not be shown: the danger mark (40) over a row heading and the
// failure in card text, 12 apart, centred in the middle of the body.
inline constexpr StateCardStyle reportLoadError =
    derivedFrom(pageErrorCentred, [](StateCardStyle& s) {
        s.iconOpacity = 1;
        s.iconSize = 40;
        s.titleStyle = TextStyles::rowHeading;
        s.messageStyle = TextStyles::cardText;
        s.margins = {24, 48, 24, 48};
        s.spacing = 12;
    });
// A thread the service no longer keeps: the secondary mail mark (48) over a card heading and the
// message in card text, 16 apart, in the middle of the body.
inline constexpr StateCardStyle threadGone = derivedFrom(pageErrorCentred, [](StateCardStyle& s) {
    s.icon = &KeldTokens::txtSecondary;
    s.iconOpacity = 1;
    s.iconSize = 48;
    s.titleStyle = TextStyles::cardHeading;
    s.messageStyle = TextStyles::cardText;
    s.margins = {0, 0, 0, 0};
});
// The failed load of an inbox's accounts: the secondary warning mark (32) over the message in
// card text and a "Retry" button, 4 apart, in the middle of the body.
inline constexpr StateCardStyle inboxLoadError = derivedFrom(threadGone, [](StateCardStyle& s) {
    s.iconSize = 32;
    s.spacing = 4;
});
// A tracker without a tracked source: the kind's mark (64) in the tertiary text colour at half
// strength over a small headline in the label's own colour and the hint in secondary card text,
// 12 apart, in the middle of the body.
inline constexpr StateCardStyle trackerEmpty = derivedFrom(reportLoadError, [](StateCardStyle& s) {
    s.icon = &KeldTokens::txtTertiary;
    s.iconOpacity = 0.5;
    s.iconSize = 64;
    s.title = nullptr;
    s.titleStyle = TextStyles::headlineSmall;
});
// The narrow home without cards: the secondary mark (44) at 40 % over a name title and the
// follow-up in secondary field text, centred, the mark 16 and the texts 10 apart, in a tap block
// (corners of 16, padded by 16) inside 24 × 32 of room.
inline constexpr StateCardStyle homeEmpty = derivedFrom(pageError, [](StateCardStyle& s) {
    s.icon = &KeldTokens::txtSecondary;
    s.iconOpacity = 0.4;
    s.iconSize = 44;
    s.titleStyle = TextStyles::nameTitle.withSpacing(0.0).withHeight(1.35);
    s.messageStyle = TextStyles::fieldText.withSpacing(0.0);
    s.margins = {16, 16, 16, 16};
    s.spacing = 10;
    s.topStretch = 0;
    s.bottomStretch = 0;
    s.bodyMargins = {24, 32, 24, 32};
    s.markSpace = 6;
    s.tapRadius = 16;
});
// The narrow home's failed load, as a card (cardedStateCard): the failure in field text over the
// hint in a secondary caption, 8 apart at the left.
inline constexpr StateCardStyle homeFailure =
    derivedFrom(connectionSettingsEmpty, [](StateCardStyle& s) {
        s.titleStyle = TextStyles::fieldText.withSpacing(0.0);
        s.messageStyle = TextStyles::caption;
        s.spacing = 8;
        s.followsZoom = false;
    });
// The messages of the onboarding plan steps, as cards across the step's column
// (cardedStateCard): a row heading over the message in secondary card text and the page's button
// at the left, 8 apart and 4 more above the button; the accented card with the accent edge.
inline constexpr StateCardStyle planMessage =
    derivedFrom(connectionSettingsEmpty, [](StateCardStyle& s) {
        s.spacing = 8;
        s.followsZoom = false;
        s.actionSpace = 4;
    });
inline constexpr StateCardStyle planAccentMessage =
    derivedFrom(planMessage, [](StateCardStyle& s) { s.cardAccent = &KeldTokens::accent; });
// What an onboarding plan step has done, as a card with the success edge (cardedStateCard): the
// success mark (20) beside a row title over the detail in secondary card text, 4 apart, the mark
// 10 from them.
inline constexpr StateCardStyle planSuccess = derivedFrom(setupPrerequisite, [](StateCardStyle& s) {
    s.icon = &KeldTokens::statusSuccess;
    s.iconSize = 20;
    s.titleStyle = TextStyles::rowTitle;
    s.messageStyle = TextStyles::cardText;
    s.iconGap = 10;
    s.cardAccent = &KeldTokens::statusSuccess;
});
} // namespace StateCardStyles

namespace CardStyles {
// The clean card: card surface, hairline, the soft shadow (none in dark).
inline constexpr CardStyle clean{&KeldTokens::bgCard, &KeldTokens::cardHairline,
                                 &KeldTokens::softShadow1, &KeldTokens::softShadow2,
                                 &KeldTokens::softShadow3};
// An approval card: the warm approval surface and its accent outline, corners of 14.
inline constexpr CardStyle approval{&KeldTokens::hitlCardBg,
                                    &KeldTokens::hitlBorder,
                                    &KeldTokens::hitlAccentShadow,
                                    &KeldTokens::hitlCardShadow,
                                    &KeldTokens::clearStroke,
                                    14,
                                    1};
// A card of the report, note, update and memory pages: the card surface, a hairline (0.5) in the
// neutral outline, corners of 8, padding 16, 8 between its widgets, no shadow.
inline constexpr CardStyle report{&KeldTokens::bgCard,
                                  &KeldTokens::borderNeutral,
                                  &KeldTokens::clearStroke,
                                  &KeldTokens::clearStroke,
                                  &KeldTokens::clearStroke,
                                  8,
                                  0.5,
                                  QMarginsF{16, 16, 16, 16},
                                  Qt::Vertical,
                                  8};
// The report card laid out as a row; reportRowSpaced with 12 between its widgets (a digest, a
// suggested action); reportToggleRow at padding 10 (a switch that reads as a line).
inline constexpr CardStyle reportRow =
    derivedFrom(report, [](CardStyle& s) { s.body = Qt::Horizontal; });
inline constexpr CardStyle reportRowSpaced =
    derivedFrom(reportRow, [](CardStyle& s) { s.spacing = 12; });
inline constexpr CardStyle reportToggleRow = derivedFrom(reportRow, [](CardStyle& s) {
    s.padding = {10, 10, 10, 10};
});
// The report card with 6 between its widgets (a list entry, a section's lines), 10 (a loading
// placeholder's bars) or 12 (a message over its button).
inline constexpr CardStyle reportTight = derivedFrom(report, [](CardStyle& s) { s.spacing = 6; });
inline constexpr CardStyle reportPlaceholder =
    derivedFrom(report, [](CardStyle& s) { s.spacing = 10; });
inline constexpr CardStyle reportSpaced = derivedFrom(report, [](CardStyle& s) { s.spacing = 12; });
// At padding 20: a report's message panel (8 between its widgets), a note read in full (10) and
// the head of the audit page (12).
inline constexpr CardStyle reportPanel = derivedFrom(report, [](CardStyle& s) {
    s.padding = {20, 20, 20, 20};
});
inline constexpr CardStyle reportReading =
    derivedFrom(reportPanel, [](CardStyle& s) { s.spacing = 10; });
inline constexpr CardStyle reportHero =
    derivedFrom(reportPanel, [](CardStyle& s) { s.spacing = 12; });
// At padding 24, 12 between its widgets: the empty and failed states of the report index.
inline constexpr CardStyle reportState = derivedFrom(report, [](CardStyle& s) {
    s.padding = {24, 24, 24, 24};
    s.spacing = 12;
});
// At padding 12: a compact entry (a timeline row, an audit's figure; 4 between its widgets) and a
// box inside a page's column (8).
inline constexpr CardStyle reportInset = derivedFrom(report, [](CardStyle& s) {
    s.padding = {12, 12, 12, 12};
});
inline constexpr CardStyle reportCompact =
    derivedFrom(reportInset, [](CardStyle& s) { s.spacing = 4; });
// At padding 10, 2 between its widgets: a link nested in a report's section (a note, a mention).
inline constexpr CardStyle reportNested = derivedFrom(report, [](CardStyle& s) {
    s.padding = {10, 10, 10, 10};
    s.spacing = 2;
});
} // namespace CardStyles

namespace ChoiceCardStyles {
// The option cards of the onboarding entry screens: a semibold large label over a medium one in
// the secondary text colour, a tertiary chevron.
inline constexpr ChoiceCardStyle entry{
    &KeldTokens::txtPrimary, &KeldTokens::txtSecondary, &KeldTokens::txtTertiary,
    TextStyles::labelLarge.withWeight(600), TextStyles::labelMedium};
} // namespace ChoiceCardStyles

namespace ChipStyles {
// An option pill not picked: the secondary surface, a light outline, default text.
inline constexpr ChipStyle neutral{&KeldTokens::bgSecondary, &KeldTokens::borderLight,
                                   &KeldTokens::txtPrimary};
// A picked pill of a multiple choice: filled with the brand, no outline, text on the brand.
inline constexpr ChipStyle selected{&KeldTokens::brandAdapted, &KeldTokens::clearStroke,
                                    &KeldTokens::onAccent};
// A picked pill of a single choice: a brand tint at 8 %, the brand outline at 32 %, brand text.
inline constexpr ChipStyle accent{&KeldTokens::brandAdapted, &KeldTokens::brandAdapted,
                                  &KeldTokens::brandAdapted, 0.08, 0.32};
// A status chip: its tone at 12 % under the label in the tone; corners of 4, padding 8×3, no
// outline.
inline constexpr ChipStyle toneSoft{nullptr, &KeldTokens::clearStroke, nullptr, 0.12, 1, 4,
                                    0,       QMarginsF{8, 3, 8, 3}};
// A solid status chip: filled with its tone, the label in white.
inline constexpr ChipStyle toneSolid{
    nullptr, &KeldTokens::clearStroke, &KeldTokens::onMedia, 1, 1, 4, 0, QMarginsF{8, 3, 8, 3}};
// A menu entry's count: the card surface under muted text, outlined 1 wide in the muted text at
// 18 %; corners of 8, padding 6×1.
inline constexpr ChipStyle count{
    &KeldTokens::bgCard,  &KeldTokens::txtSecondary, &KeldTokens::txtSecondary, 1, 0.18, 8, 1,
    QMarginsF{6, 1, 6, 1}};
// The rail's notice of an update: the accent at 14 % under the accent glyph (20 across, 10 of room
// around it), corners of 6, no outline; updateNoticeHover is the hovered fill at 20 %.
inline constexpr ChipStyle updateNotice{
    &KeldTokens::accent,      &KeldTokens::clearStroke, &KeldTokens::accent, 0.14, 1, 6, 0,
    QMarginsF{10, 10, 10, 10}};
inline constexpr ChipStyle updateNoticeHover{
    &KeldTokens::accent,      &KeldTokens::clearStroke, &KeldTokens::accent, 0.2, 1, 6, 0,
    QMarginsF{10, 10, 10, 10}};
// Whose workspace is active: the card surface under default text, a hairline (0.5) in the neutral
// outline at 15 %, fully round ends, padding 12×6; teamHover is the hovered outline at 20 %.
inline constexpr ChipStyle team{
    &KeldTokens::bgCard,    &KeldTokens::borderNeutral, &KeldTokens::txtPrimary, 1, 0.15, 100, 0.5,
    QMarginsF{12, 6, 12, 6}};
inline constexpr ChipStyle teamHover{
    &KeldTokens::bgCard,    &KeldTokens::borderNeutral, &KeldTokens::txtPrimary, 1, 0.2, 100, 0.5,
    QMarginsF{12, 6, 12, 6}};
// The narrow layouts' floating status pill: the card surface, fully round ends, no outline,
// padding 12×6 around the status chip (which writes its own label).
inline constexpr ChipStyle floatingStatus{
    &KeldTokens::bgCard,    &KeldTokens::clearStroke, &KeldTokens::txtPrimary, 1, 1, 100, 0,
    QMarginsF{12, 6, 12, 6}};
// An object in the chip strip of an environment's compact layout: the card surface faded in with
// the selection, default title, corners of 10, no outline, padding 12, 8, 14, 8.
inline constexpr ChipStyle environmentRail{
    &KeldTokens::bgCard,    &KeldTokens::clearStroke, &KeldTokens::txtPrimary, 1, 1, 10, 0,
    QMarginsF{12, 8, 14, 8}};
// The source badge of an update card: the accent at 15 % under the accent glyph, corners of 4,
// padding 6, no outline.
inline constexpr ChipStyle updateBadge{
    &KeldTokens::accent,  &KeldTokens::clearStroke, &KeldTokens::accent, 0.15, 1, 4, 0,
    QMarginsF{6, 6, 6, 6}};
// The "+N more" chip of a grouped update: the accent at 12 % under the accent label, corners of 4,
// padding 8×3, no outline.
inline constexpr ChipStyle updateMore{
    &KeldTokens::accent,  &KeldTokens::clearStroke, &KeldTokens::accent, 0.12, 1, 4, 0,
    QMarginsF{8, 3, 8, 3}};
// A filter, tab or tag chip of the report, note, update and memory pages: the secondary surface,
// a hairline (0.5) in the neutral outline, default text (label size, one line), corners of 16,
// padding 12×6, 6 beside the label. reportPicked is the picked one: the adapted info colour at 12 %
// under a hairline and a bold label in it.
inline constexpr ChipStyle report{&KeldTokens::bgSecondary,
                                  &KeldTokens::borderNeutral,
                                  &KeldTokens::txtPrimary,
                                  1,
                                  1,
                                  16,
                                  0.5,
                                  QMarginsF{12, 6, 12, 6},
                                  TextStyles::labelMedium,
                                  false,
                                  6};
inline constexpr ChipStyle reportPicked = [] {
    ChipStyle s = report;
    s.fill = nullptr;
    s.border = nullptr;
    s.label = nullptr;
    s.fillOpacity = 0.12;
    s.text = TextStyles::labelMedium.withWeight(700);
    s.accent = &KeldTokens::statusInfo;
    s.adaptAccent = true;
    return s;
}();
} // namespace ChipStyles

namespace ListRowStyles {
// A navigation row of a list section card: muted icon, default label, accent dot, faint chevron.
inline constexpr ListRowStyle standard{&KeldTokens::txtSecondary, &KeldTokens::txtPrimary,
                                       &KeldTokens::accent, &KeldTokens::txtSecondary};
// A conversation row: muted icon (22, 16 before the texts), default title, the time 12 after it
// in tertiary text, the preview in muted text, a chevron (20) in tertiary text at 50 %; padding
// 20, corners of 6, no fill, no dot.
inline constexpr ListRowStyle chat{&KeldTokens::txtSecondary,
                                   &KeldTokens::txtPrimary,
                                   &KeldTokens::clearStroke,
                                   &KeldTokens::txtTertiary,
                                   1,
                                   0.5,
                                   22,
                                   16,
                                   8,
                                   0,
                                   12,
                                   20,
                                   {20, 20, 20, 20},
                                   &KeldTokens::txtSecondary,
                                   &KeldTokens::txtTertiary,
                                   &KeldTokens::clearStroke,
                                   6};
// A read notification: the type's glyph (22, 16 before the texts) in tertiary text, default
// title, the message in muted text, the time in tertiary text; padding 20, square corners, no
// fill, no dot, no chevron.
inline constexpr ListRowStyle notificationRead{&KeldTokens::txtTertiary,
                                               &KeldTokens::txtPrimary,
                                               &KeldTokens::clearStroke,
                                               &KeldTokens::clearStroke,
                                               1,
                                               0,
                                               22,
                                               16,
                                               8,
                                               0,
                                               0,
                                               0,
                                               {20, 20, 20, 20},
                                               &KeldTokens::txtSecondary,
                                               &KeldTokens::txtTertiary,
                                               &KeldTokens::clearStroke,
                                               0};
// An unread notification: as read on the secondary surface, the glyph and an 8 px dot in the
// row's unread mark.
inline constexpr ListRowStyle notificationUnread{nullptr,
                                                 &KeldTokens::txtPrimary,
                                                 nullptr,
                                                 &KeldTokens::clearStroke,
                                                 1,
                                                 0,
                                                 22,
                                                 16,
                                                 8,
                                                 0,
                                                 0,
                                                 0,
                                                 {20, 20, 20, 20},
                                                 &KeldTokens::txtSecondary,
                                                 &KeldTokens::txtTertiary,
                                                 &KeldTokens::bgSecondary,
                                                 0};
// An entry of the context menu: a muted icon (16, 10 before the label), default label, 16 of room
// at either end (the highlight's 4 and 12 inside it); no fill, dot or chevron.
inline constexpr ListRowStyle popupMenu{&KeldTokens::txtSecondary,
                                        &KeldTokens::txtPrimary,
                                        &KeldTokens::clearStroke,
                                        &KeldTokens::clearStroke,
                                        1,
                                        0,
                                        16,
                                        10,
                                        8,
                                        0,
                                        0,
                                        0,
                                        {16, 0, 16, 0},
                                        &KeldTokens::txtSecondary,
                                        &KeldTokens::txtTertiary,
                                        &KeldTokens::clearStroke,
                                        0};
// The body of an update card: the source glyph (20, 12 before the texts) in the accent, default
// title and summary, "source | date" in tertiary text, 8 before the chevron (18) in tertiary
// text; padding 20×16, corners of 16 (the card's), no fill, no dot.
inline constexpr ListRowStyle update{&KeldTokens::accent,
                                     &KeldTokens::txtPrimary,
                                     &KeldTokens::clearStroke,
                                     &KeldTokens::txtTertiary,
                                     1,
                                     1,
                                     20,
                                     12,
                                     8,
                                     0,
                                     8,
                                     18,
                                     {20, 16, 20, 16},
                                     &KeldTokens::txtPrimary,
                                     &KeldTokens::txtTertiary,
                                     &KeldTokens::clearStroke,
                                     16};
} // namespace ListRowStyles

namespace ToastStyles {
inline constexpr ToastStyle success{&KeldTokens::bgCard,       &KeldTokens::cardHairline,
                                    &KeldTokens::txtPrimary,   &KeldTokens::txtSecondary,
                                    &KeldTokens::txtSecondary, &KeldTokens::toastSuccess};
inline constexpr ToastStyle error{&KeldTokens::bgCard,       &KeldTokens::cardHairline,
                                  &KeldTokens::txtPrimary,   &KeldTokens::txtSecondary,
                                  &KeldTokens::txtSecondary, &KeldTokens::toastError};
inline constexpr ToastStyle info{&KeldTokens::bgCard,       &KeldTokens::cardHairline,
                                 &KeldTokens::txtPrimary,   &KeldTokens::txtSecondary,
                                 &KeldTokens::txtSecondary, &KeldTokens::toastInfo};
inline constexpr ToastStyle warning{&KeldTokens::bgCard,       &KeldTokens::cardHairline,
                                    &KeldTokens::txtPrimary,   &KeldTokens::txtSecondary,
                                    &KeldTokens::txtSecondary, &KeldTokens::toastWarning};

// The record of a toast variant.
[[nodiscard]] constexpr const ToastStyle& of(ToastVariant variant)
{
    switch (variant) {
    case ToastVariant::success:
        return success;
    case ToastVariant::error:
        return error;
    case ToastVariant::warning:
        return warning;
    case ToastVariant::info:
        break;
    }
    return info;
}
} // namespace ToastStyles

namespace SheetStyles {
// A raw bottom sheet: the barrier, top corners of 20, the toolkit's handle (32 by 4, 22 below the
// top, muted text at 40 %) when asked for; its content paints the surface.
inline constexpr SheetStyle bottomSheet{&KeldTokens::clearStroke,
                                        &KeldTokens::scrim,
                                        &KeldTokens::txtSecondary,
                                        0.4,
                                        CornerRadii::top(20),
                                        32,
                                        4,
                                        22,
                                        2};
// The program's sheet frame: card surface, top corners of 16, a handle of 36 by 4, 12 below the
// top, in the medium outline at 50 %.
inline constexpr SheetStyle frame{&KeldTokens::bgCard,
                                  &KeldTokens::scrim,
                                  &KeldTokens::borderMedium,
                                  0.5,
                                  CornerRadii::top(16),
                                  36,
                                  4,
                                  12,
                                  2};
// A centred dialog: the barrier, a lifted card with corners of 6 and padding 20, no handle.
inline constexpr SheetStyle dialog{&KeldTokens::bgCard,
                                   &KeldTokens::scrim,
                                   &KeldTokens::clearStroke,
                                   1,
                                   CornerRadii::all(6),
                                   0,
                                   4,
                                   0,
                                   2,
                                   {20, 20, 20, 20}};
} // namespace SheetStyles

namespace LabelStyles {
inline constexpr LabelStyle primary{&KeldTokens::txtPrimary};
inline constexpr LabelStyle muted{&KeldTokens::txtSecondary};
inline constexpr LabelStyle tertiary{&KeldTokens::txtTertiary};
inline constexpr LabelStyle accent{&KeldTokens::accent};
inline constexpr LabelStyle danger{&KeldTokens::statusDanger};
} // namespace LabelStyles

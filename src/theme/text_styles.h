#pragma once

#include "theme/text_style.h"

#include <array>

// The program's named text styles. None carries a colour: a label pairs a style with a colour
// role (txtPrimary, txtSecondary, txtTertiary, accent …) at the place it is built, so a muted
// caption is `caption` in `txtTertiary`, not a style of its own. A one-off size or weight is
// written as the nearest named style with its difference (`bodySmall.withHeight(1.6)`), so the
// base it departs from stays visible.
namespace TextStyles {

// The type ramp. The first twelve fill the theme's text roles (AppTheme::lightTheme and
// darkTheme give each its colour); the last five are read by controls directly.
inline constexpr TextStyle displayLarge{38, 700, -0.2, 1.2};
inline constexpr TextStyle displayMedium{30, 700, 0.0, 1.25};
inline constexpr TextStyle displaySmall{26, 600, 0.1, 1.3};
inline constexpr TextStyle headlineLarge{22, 600, 0.1, 1.4};
inline constexpr TextStyle headlineMedium{20, 600, 0.15, 1.4};
inline constexpr TextStyle headlineSmall{18, 600, 0.2, 1.4};
inline constexpr TextStyle bodyLarge{17, 400, 0.2, 1.6};
inline constexpr TextStyle bodyMedium{16, 400, 0.2, 1.55};
inline constexpr TextStyle bodySmall{14, 300, 0.25, 1.4};
inline constexpr TextStyle labelLarge{16, 500, 0.2, 1.4};
inline constexpr TextStyle labelMedium{14, 400, 0.2, 1.4};
inline constexpr TextStyle labelSmall{12, 300, 0.6, 1.4};
inline constexpr TextStyle caption{12, 400, 0.0, 1.4};
inline constexpr TextStyle sectionLabel{12, 600, 0.6, 1.3};
inline constexpr TextStyle overline{12, 500, 1.0, 1.4};
inline constexpr TextStyle overlineStrong{12, 700, 1.1, 1.3};
inline constexpr TextStyle compactTitle{13, 500, -0.1, 1.35};

// Variants that recur across pages and controls. Each comment says where it is used.

// Headings and titles.
// The lead line of a strategy or question card.
inline constexpr TextStyle hero{22, 700, -0.1, 1.3};
// Headings of settings cards and proposal heroes.
inline constexpr TextStyle cardHeading{18, 600, 0.1, 1.35};
// A person's name in a profile header, narrow page titles.
inline constexpr TextStyle nameTitle{17, 600, 0.1, 1.3};
// Headings of toasts, hand-off sheets and mobile bars.
inline constexpr TextStyle sheetHeading{16, 600, 0.0, 1.3};
// Titles of settings rows and cards.
inline constexpr TextStyle rowHeading{15, 600, 0.1, 1.35};
// Titles of list rows, tiles and popups.
inline constexpr TextStyle rowTitle{14, 600, 0.1, 1.4};
// Titles of the steps of a step list.
inline constexpr TextStyle stepTitle{14, 500, 0.0, 1.4};
// Titles of home tiles and of the rows of the reorder sheet.
inline constexpr TextStyle tileTitle{16, 500, 0.0, 1.3};
// The letter of a large avatar.
inline constexpr TextStyle avatarLetter{22, 700, 0.0, 1.2};
// The toolkit's title-medium step at weight 600: the title of a Morvesta card.
inline constexpr TextStyle titleMediumStrong{16, 600, 0.15, 1.5};

// Running text.
// One-paragraph subtitles and active labels.
inline constexpr TextStyle bodyMediumTight = bodyMedium.withHeight(1.4);
// Intro, reasoning and body paragraphs of cards.
inline constexpr TextStyle readingText{14, 400, 0.2, 1.5};
// Paragraphs of briefing reports and of their hero card.
inline constexpr TextStyle reportText{16, 400, 0.0, 1.5};
// Lines and summaries inside cards.
inline constexpr TextStyle cardText{14, 400, 0.1, 1.45};
// Menu items, choice rows, e-mail lines.
inline constexpr TextStyle menuLabel{14, 400, 0.0, 1.4};
// Quoted replies, banners, hint values.
inline constexpr TextStyle quoteText{13, 400, 0.1, 1.45};
// The second line of settings rows and fallbacks.
inline constexpr TextStyle rowSubtitle{13, 400, 0.1, 1.4};
// Sidebar states, popup rows, mobile subtitles.
inline constexpr TextStyle compactText{13, 400, 0.0, 1.4};
// Small notes under a row and log lines.
inline constexpr TextStyle note{12, 400, 0.1, 1.4};
// Lines under the titles of home tiles, sheets and progress chips.
inline constexpr TextStyle captionTight = caption.withHeight(1.3);
// Text typed into proposal fields, plain rows.
inline constexpr TextStyle fieldText = bodyMedium.withHeight(1.45);
// The label and figure lines of a small stat card (the figure at weight 500).
inline constexpr TextStyle statLine{11, 400, 0.0, 1.3};

// Labels of buttons, chips and tags.
// Secondary buttons, field labels, links.
inline constexpr TextStyle labelStrong = labelMedium.withWeight(600);
// The label a primary or clean button imposes.
inline constexpr TextStyle buttonLabel = labelStrong.withHeight(1.2);
// Toast actions, calendar pills and weekdays.
inline constexpr TextStyle labelSmallStrong = labelSmall.withWeight(600);
// Tooltips and count chips.
inline constexpr TextStyle captionEmphasis = caption.withWeight(500);
// Badges and page-number buttons.
inline constexpr TextStyle labelEmphasis = labelMedium.withWeight(500);
// Labels of list rows, links in running text.
inline constexpr TextStyle listLabel = bodyMedium.withWeight(500);
// Pill buttons of interrupts and approvals.
inline constexpr TextStyle pillLabel{14, 500, 0.2, 1.2};
// Sheet buttons, selected choice chips, ribbon titles.
inline constexpr TextStyle actionLabel{14, 600, 0.1, 1.3};
// Choice and filter chips, cadence tags.
inline constexpr TextStyle chipLabel{13, 500, 0.1, 1.3};
// Strategy chips and field labels of sheets.
inline constexpr TextStyle chipLabelStrong{13, 600, 0.1, 1.3};
// Captions on tiles and stage labels.
inline constexpr TextStyle compactStrong{13, 600, 0.0, 1.3};
// "Open" links and counts beside a title.
inline constexpr TextStyle smallAction{12, 600, 0.2, 1.3};
// Status pills and tag chips.
inline constexpr TextStyle tagLabel{12, 500, 0.6, 1.4};
// Type chips of events and updates.
inline constexpr TextStyle chipTag{11, 600, 0.25, 1.4};
// The upper-case heading of an interrupt card.
inline constexpr TextStyle cardOverline{12, 600, 1.2, 1.3};
// The upper-case line above a question or a sub-list.
inline constexpr TextStyle eyebrow{11, 700, 1.0, 1.3};
// Tags and environment badges on a tinted fill.
inline constexpr TextStyle badgeLabel{10, 700, 0.4, 1.2};
// The label of a tinted status chip (a supporter's relationship).
inline constexpr TextStyle statusChipLabel{10, 600, 0.2, 1.3};
// Labels under the icons of the mobile rail.
inline constexpr TextStyle railLabel{10, 400, 0.0, 1.2};

// The six heading levels of the markdown standard and conversation views.
inline constexpr std::array<TextStyle, 6> markdownHeadings{
    TextStyle{22, 700, 0.1, 1.4}, TextStyle{20, 700, 0.15, 1.4}, TextStyle{18, 600, 0.2, 1.4},
    TextStyle{17, 600, 0.2, 1.3}, TextStyle{16, 600, 0.2, 1.3},  TextStyle{15, 500, 0.2, 1.3}};

// The six heading levels of the markdown compact view.
inline constexpr std::array<TextStyle, 6> markdownCompactHeadings{
    TextStyle{20, 700, 0.1, 1.4}, TextStyle{18, 700, 0.15, 1.4}, TextStyle{16, 600, 0.2, 1.4},
    TextStyle{15, 600, 0.2, 1.3}, TextStyle{14, 600, 0.2, 1.3},  TextStyle{13, 500, 0.2, 1.3}};

// The six heading levels of the markdown digest view.
inline constexpr std::array<TextStyle, 6> markdownDigestHeadings{
    TextStyle{26, 700, -0.3, 1.25}, TextStyle{20, 600, 0.0, 1.3}, TextStyle{18, 600, 0.2, 1.35},
    TextStyle{17, 600, 0.2, 1.3},   TextStyle{16, 600, 0.2, 1.3}, TextStyle{15, 500, 0.2, 1.3}};

// The six heading levels of the markdown reasoning view.
inline constexpr std::array<TextStyle, 6> markdownReasoningHeadings{
    TextStyle{13.5, 600, -0.1, 1.3}, TextStyle{13, 600, -0.1, 1.3},
    TextStyle{12.5, 600, -0.1, 1.3}, TextStyle{12, 600, 0.0, 1.3},
    TextStyle{11.5, 600, 0.0, 1.3},  TextStyle{11, 500, 0.0, 1.3}};

} // namespace TextStyles

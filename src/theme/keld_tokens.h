#pragma once

#include <QColor>
#include <QHashFunctions>

#include <array>

// The colours every control reads, carried by both themes: the semantic tokens (what a colour
// means) and the component roles (where a control uses it), all built from the primitive palette
// (keld_palette.h). Light and dark are two instances of this one record, so a slot cannot exist
// in one theme only, and the whole record interpolates during the theme change.
class KeldTokens final {
public:
    KeldTokens(QColor bg, QColor bgSecondary, QColor bgCard, QColor documentCanvas,
               QColor txtPrimary, QColor txtSecondary, QColor txtTertiary, QColor neutralTint,
               QColor neutralTintStrong, QColor accent, QColor accentTint, QColor onAccent);

    [[nodiscard]] static KeldTokens light();
    [[nodiscard]] static KeldTokens dark();

    // t = 0 gives this record, t = 1 `other`; every channel, alpha included, moves linearly, and
    // so does `darkness`.
    [[nodiscard]] KeldTokens lerp(const KeldTokens& other, double t) const;
    // A missing `other` (a theme without tokens) gives this record unchanged.
    [[nodiscard]] KeldTokens lerp(const KeldTokens* other, double t) const;

    [[nodiscard]] bool operator==(const KeldTokens& other) const;

    // --- Semantic tokens --------------------------------------------------------------------
    QColor bg;                // page background (text default sits on it)
    QColor bgSecondary;       // fields, panels, chips
    QColor bgCard;            // card surface, popovers, sheets
    QColor documentCanvas;    // canvas of document editors and previews
    QColor txtPrimary;        // default text and icons
    QColor txtSecondary;      // muted text: secondary lines, idle icons
    QColor txtTertiary;       // tertiary text: hints, captions, disabled text
    QColor neutralTint;       // neutral translucent tint (read by nothing yet)
    QColor neutralTintStrong; // slightly stronger neutral tint (read by nothing yet)
    QColor accent;            // accent: primary buttons, selection, active marks
    QColor accentTint;        // accent at about 12 %: accent washes
    QColor onAccent;          // text and glyphs on the accent and the brand
    QColor stroke;            // default stroke: card, field and divider outlines
    QColor statusSuccess;     // success text, marks and toasts
    QColor statusAlert;       // warning text, marks and toasts
    QColor statusDanger;      // errors, destructive actions, failure marks
    QColor statusInfo;        // informational text, marks and toasts
    QColor focusRing;         // keyboard focus ring of every control
    QColor scrim;             // barrier behind modal sheets, dialogs and drawers
    QColor brand;             // the brand indigo: selected chips, send button, spinners
    QColor brandSecondary;    // the brand violet: gradient ends, waveforms, links
    QColor brandAdapted;      // the brand as each theme adapts it: picked option pills
    QColor accentAdapted;     // the accent as each theme adapts it: marks of state cards
    QColor onMedia;           // glyphs and text drawn over photos, video and solid fills
    QColor mediaShade;        // base of the dark washes over photos and video
    QColor primaryFillEnd;    // end of the primary button's accent gradient
    QColor clearStroke;       // no outline: the stroke of controls that draw none

    // --- Component roles --------------------------------------------------------------------
    // Surfaces and strokes of the frame.
    QColor bgLight1;          // the window ground behind the shell
    QColor bgTertiary;        // pressed rows, tertiary panels
    QColor chatBubbleUser;    // the user's chat bubble
    QColor sidebarBackground; // conversation sidebar and middle column
    QColor sidebarBorder;     // sidebar edge, panel drag handle
    QColor borderLight;       // light borders of cards and fields
    QColor borderMedium;      // outline of quiet pills and chips
    QColor borderStrong;      // emphasised outlines
    QColor borderNeutral;     // neutral translucent outline (hairlines derive from it)
    QColor divider;           // list and menu dividers
    QColor textMutedGrey;     // disabled glyphs, placeholder marks
    QColor warmTextNearBlack; // warm headings of the landing pages
    QColor warmTextBody;      // warm body text of the landing pages
    QColor warmTextMuted;     // warm muted text of the landing pages
    QColor warmBorderSubtle;  // warm subtle outlines of the landing pages
    QColor warmSurfaceMuted;  // warm muted surfaces of the landing pages
    QColor documentGridLine;  // grid lines of document canvases
    QColor shimmerBase;       // skeleton loaders, base
    QColor shimmerHighlight;  // skeleton loaders, moving highlight
    QColor errorBg;           // error banners and chips
    QColor successBg;         // success banners and chips
    QColor warningBg;         // warning banners and chips
    QColor infoBg;            // info banners and chips
    QColor cardHairline;      // outline of the clean card
    QColor overlayInk;        // base of hover and press washes (subtleOverlay)
    QColor avatarBg;          // initials avatar fill
    QColor avatarFg;          // initials avatar letters
    // Shadows (transparent where a theme casts none).
    QColor softShadow1;      // soft card shadow, close layer
    QColor softShadow2;      // soft card shadow, middle layer
    QColor softShadow3;      // soft card shadow, far layer
    QColor raisedShadow1;    // popover, dialog and toast shadow, close layer (light)
    QColor raisedShadow2;    // popover, dialog and toast shadow, middle layer (light)
    QColor raisedShadow3;    // popover, dialog and toast shadow, far layer (light)
    QColor raisedShadowDark; // popover, dialog and toast shadow (dark)
    QColor sheetShadow;      // bottom sheet shadow
    QColor menuShadow;       // popup menu shadow
    QColor faintShadow;      // faint one-pixel shadow of chat boxes
    QColor drawerShadow;     // shadow under the drawer's header
    // Approval (human-in-the-loop) cards.
    QColor hitlCardBg;        // approval card fill, warning banner fill
    QColor hitlBorder;        // approval card outline
    QColor hitlHeader;        // approval card heading, quiet action labels
    QColor hitlSeparator;     // approval card separators
    QColor hitlAccentShadow;  // approval card accent glow
    QColor hitlCardShadow;    // approval card close shadow
    QColor hitlQuietBorder;   // outline of the quiet actions of approval cards and pills
    QColor hitlPrimaryShadow; // shadow under the approval card's primary action
    QColor hitlPillShadow;    // shadow under the approval pill's primary action
    // Chat.
    QColor chatEmptyMark;     // the monogram of an empty conversation
    QColor sendIdleTop;       // idle send button, gradient start
    QColor sendIdleBottom;    // idle send button, gradient end
    QColor scrollButtonShade; // shade of the scroll-to-bottom button
    QColor userBubbleShade;   // shade under the user's chat bubble
    QColor attachOptionTint;  // attachment option tile fill
    QColor attachOptionGlyph; // attachment option tile glyph
    QColor removeButtonFill;  // remove button of an attachment tile
    QColor removeButtonGlyph; // glyph of that remove button
    QColor xMark;             // the X (Twitter) mark on cards
    QColor scoreHighText;     // high relevance score, text
    QColor scoreHighFill;     // high relevance score, fill
    QColor scoreMiddleText;   // middle relevance score, text
    QColor scoreMiddleFill;   // middle relevance score, fill
    QColor scoreLowText;      // low relevance score, text
    QColor scoreLowFill;      // low relevance score, fill
    // Code blocks of the markdown view.
    QColor codeKeyword;  // keywords
    QColor codeType;     // types, numbers, meta
    QColor codeString;   // strings
    QColor codeComment;  // comments
    QColor codeTitle;    // titles (function names)
    QColor codeVariable; // variables, regular expressions
    // Sign-in and notices.
    QColor authShape1;        // sign-in background, first shape
    QColor authShape2;        // sign-in background, second shape
    QColor authShape3;        // sign-in background, third shape
    QColor authShape4;        // sign-in background, fourth shape
    QColor noticeErrorFill;   // error notice box fill
    QColor noticeSuccessFill; // success notice box fill
    // Shell.
    QColor captionHover;       // window caption button, hovered
    QColor captionPressed;     // window caption button, pressed
    QColor captionGlyph;       // window caption glyph
    QColor captionGlyphActive; // window caption glyph, hovered or pressed
    QColor onboardingGlowTop;  // onboarding frame, top glow
    QColor onboardingGlowFoot; // onboarding frame, bottom shade
    QColor menuAccent;         // check marks and selection of popup menus
    // Toasts (the same tones in both themes).
    QColor toastSuccess; // success toast mark and edge
    QColor toastError;   // error toast mark and edge
    QColor toastInfo;    // info toast mark and edge
    QColor toastWarning; // warning toast mark and edge
    // Fixed tones: the same in both themes, for marks whose colour carries a meaning of its own
    // (a role's stat tile, a status chip, a chart series); they replace the theme's fixed
    // colour constants and palette picks outside src/theme.
    QColor accentDeep;        // deep end of accent gradients, pressed accent marks
    QColor toneCritical;      // critical chips, cards and badges
    QColor toneSuccess;       // success chips, cards and badges
    QColor toneSuccessStrong; // strong success marks: stat tiles, done ticks
    QColor toneInfo;          // info chips, cards and stat tiles
    QColor toneWarning;       // warning chips, cards and stat tiles
    QColor figureMuted;       // muted figures and notes of the ads pages, one grey in both themes
    QColor videoHairline;     // hairlines of the video editor's view, one black wash in both
    // Chat: accent text, shadow and wash bases, the picker's barrier, attachment kind marks
    // (the kind marks are the same in both themes).
    QColor accentInk;           // accent text on the page: source links, card chevrons
    QColor shadowInk;           // base of the drop shadows a control paints at its own alpha
    QColor fillShade;           // base of the hover and press washes over solid fills
    QColor pickerScrim;         // barrier behind the document picker and the widget catalog
    QColor attachmentImageMark; // kind mark of a composer attachment: image
    QColor attachmentVideoMark; // kind mark of a composer attachment: video
    QColor attachmentAudioMark; // kind mark of a composer attachment: audio
    QColor attachmentFileMark;  // kind mark of a composer attachment: any other file
    QColor documentImageMark;   // kind mark of a sent attachment: image
    QColor documentVideoMark;   // kind mark of a sent attachment: video
    QColor documentAudioMark;   // kind mark of a sent attachment: audio
    QColor documentPdfMark;     // kind mark of a sent attachment: PDF
    QColor documentWordMark;    // kind mark of a sent attachment: word-processor file
    QColor documentSheetMark;   // kind mark of a sent attachment: spreadsheet
    QColor documentSlidesMark;  // kind mark of a sent attachment: slide deck
    // Onboarding.
    QColor sheen; // base of the moving highlight that sweeps a loading card
    // Widgets.
    QColor widgetSheetScrim; // barrier behind the widget sheets (add, settings)
    QColor gridStripe;       // every other row of a table grid
    QColor relevanceTone;    // relevance callouts of the markdown view (same in both themes)
    QColor mediaPlaceholder; // box and mark of a picture not shown yet (same in both themes)
    QColor pagePaper;        // paper of a rendered document page (same in both themes)
    QColor brandInk;         // the brand indigo of links and marks on the page
    QColor leaderAccentEnd;  // light end of a leader card's accent bar (same in both themes)
    QColor leaderAvatarFill; // fill of a leader card's avatar (same in both themes)
    QColor expiredMark;      // mark of an expired approval (same in both themes)
    QColor toneWarningWash;  // pale wash of pending and paused status chips (same in both themes)
    QColor toneDangerWash;   // pale wash of rejected status chips (same in both themes)
    QColor toneMuted;        // muted label of paused status chips (same in both themes)
    // Developer pages (the same in both themes).
    QColor logConsoleFill; // ground of a diagnostic log list
    QColor logConsoleText; // lines of a diagnostic log list

    // How far toward the dark look (0 light, 1 dark); colours derived from an arbitrary colour
    // (adapted accents, overlays) blend by it, so they move with the rest.
    double darkness = 0;

private:
    KeldTokens() = default;
    friend struct KeldTokenSlots;
};

// Every colour slot of KeldTokens, for interpolation, comparison, hashing and tests.
struct KeldTokenSlots {
    static const std::array<QColor KeldTokens::*, 151>& all();
};

[[nodiscard]] size_t qHash(const KeldTokens& tokens, size_t seed = 0) noexcept;

// Linear interpolation of two colours channel by channel, alpha included.
[[nodiscard]] QColor lerpColor(const QColor& a, const QColor& b, double t);

// A colour as the dark theme shows it: saturation x 0.8, lightness + 0.15 (at most 0.9), hue and
// alpha kept.
[[nodiscard]] QColor darkAdapted(const QColor& color);

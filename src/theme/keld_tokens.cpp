#include "theme/keld_tokens.h"

#include "theme/keld_palette.h"

#include <QRgb>

#include <algorithm>
#include <cmath>

namespace {
int lerpChannel(int a, int b, double t)
{
    return int(std::lround(a + (b - a) * t));
}

QColor tokensRgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// `value` with its alpha replaced by `opacity` (as AppTheme::withOpacity does).
QColor tokensWithOpacity(QColor color, double opacity)
{
    color.setAlphaF(std::clamp(opacity, 0.0, 1.0));
    return color;
}

QColor tokensOpacity(QRgb value, double opacity)
{
    return tokensWithOpacity(tokensRgb(value), opacity);
}

// `value` with an 8-bit alpha (as QColor(r, g, b, a) gives it).
QColor tokensAlpha(QRgb value, int alpha)
{
    QColor color = tokensRgb(value);
    color.setAlpha(alpha);
    return color;
}

// Nothing painted: the colour at alpha 0, so that it fades in and out with the theme.
QColor tokensNone(QRgb value = KeldPalette::black)
{
    return tokensAlpha(value, 0);
}

// The fixed tones: the same in both themes.
void setFixedTokenTones(KeldTokens& t)
{
    t.accentDeep = tokensRgb(KeldPalette::terracotta700);
    t.toneCritical = tokensRgb(KeldPalette::red520);
    t.toneSuccess = tokensRgb(KeldPalette::green600);
    t.toneSuccessStrong = tokensRgb(KeldPalette::green700);
    t.toneInfo = tokensRgb(KeldPalette::blue600);
    t.toneWarning = tokensRgb(KeldPalette::amber600);
    t.figureMuted = tokensRgb(KeldPalette::sand600);
    t.videoHairline = tokensAlpha(KeldPalette::black, 0x20);
}
} // namespace

KeldTokens::KeldTokens(QColor bg, QColor bgSecondary, QColor bgCard, QColor documentCanvas,
                       QColor txtPrimary, QColor txtSecondary, QColor txtTertiary,
                       QColor neutralTint, QColor neutralTintStrong, QColor accent,
                       QColor accentTint, QColor onAccent)
    : bg(bg)
    , bgSecondary(bgSecondary)
    , bgCard(bgCard)
    , documentCanvas(documentCanvas)
    , txtPrimary(txtPrimary)
    , txtSecondary(txtSecondary)
    , txtTertiary(txtTertiary)
    , neutralTint(neutralTint)
    , neutralTintStrong(neutralTintStrong)
    , accent(accent)
    , accentTint(accentTint)
    , onAccent(onAccent)
{
}

KeldTokens KeldTokens::light()
{
    KeldTokens t{tokensRgb(KeldPalette::sand300),
                 tokensRgb(KeldPalette::sand100),
                 tokensRgb(KeldPalette::sand50),
                 tokensRgb(KeldPalette::sand25),
                 tokensRgb(KeldPalette::sand900),
                 tokensRgb(KeldPalette::sand700),
                 tokensRgb(KeldPalette::sand600),
                 tokensAlpha(KeldPalette::black, 0x0A),
                 tokensAlpha(KeldPalette::black, 0x0A),
                 tokensRgb(KeldPalette::terracotta500),
                 tokensAlpha(KeldPalette::terracotta500, 0x1F),
                 tokensRgb(KeldPalette::mist)};
    t.stroke = tokensRgb(KeldPalette::sand250);
    t.statusSuccess = tokensRgb(KeldPalette::green700);
    t.statusAlert = tokensRgb(KeldPalette::amber600);
    t.statusDanger = tokensRgb(KeldPalette::red500);
    t.statusInfo = tokensRgb(KeldPalette::blue600);
    t.focusRing = tokensRgb(KeldPalette::terracotta500);
    t.scrim = tokensAlpha(KeldPalette::black, 0x8A);
    t.brand = tokensRgb(KeldPalette::indigo700);
    t.brandAdapted = t.brand;
    t.accentAdapted = t.accent;
    t.brandSecondary = tokensRgb(KeldPalette::violet800);
    t.onMedia = tokensRgb(KeldPalette::white);
    t.mediaShade = tokensRgb(KeldPalette::black);
    t.bgLight1 = tokensRgb(KeldPalette::sand300);
    t.bgTertiary = tokensRgb(KeldPalette::sand200);
    t.chatBubbleUser = tokensRgb(KeldPalette::sand50);
    t.sidebarBackground = tokensRgb(KeldPalette::sand150);
    t.sidebarBorder = tokensRgb(KeldPalette::sand350);
    t.borderLight = tokensRgb(KeldPalette::sand250);
    t.borderMedium = tokensRgb(KeldPalette::sand400);
    t.borderStrong = tokensRgb(KeldPalette::sand500);
    t.borderNeutral = tokensAlpha(KeldPalette::black, 0x20);
    t.divider = tokensAlpha(KeldPalette::slate900, 0x1A);
    t.textMutedGrey = tokensRgb(KeldPalette::grey150);
    t.warmTextNearBlack = tokensRgb(KeldPalette::sand850);
    t.warmTextBody = tokensRgb(KeldPalette::sand750);
    t.warmTextMuted = tokensRgb(KeldPalette::sand650);
    t.warmBorderSubtle = tokensRgb(KeldPalette::sand330);
    t.warmSurfaceMuted = tokensRgb(KeldPalette::sand75);
    t.documentGridLine = tokensRgb(KeldPalette::sand320);
    t.shimmerBase = tokensRgb(KeldPalette::grey50);
    t.shimmerHighlight = tokensRgb(KeldPalette::white);
    t.errorBg = tokensRgb(KeldPalette::red50);
    t.successBg = tokensRgb(KeldPalette::green50);
    t.warningBg = tokensRgb(KeldPalette::amber50);
    t.infoBg = tokensRgb(KeldPalette::blue50);
    t.cardHairline = tokensOpacity(KeldPalette::black, 0.3);
    t.overlayInk = tokensRgb(KeldPalette::black);
    t.avatarBg = tokensOpacity(KeldPalette::terracotta500, 0.12);
    t.avatarFg = tokensOpacity(KeldPalette::terracotta500, 1.0);
    t.softShadow1 = tokensAlpha(KeldPalette::black, 0x03);
    t.softShadow2 = tokensAlpha(KeldPalette::black, 0x04);
    t.softShadow3 = tokensAlpha(KeldPalette::black, 0x02);
    t.raisedShadow1 = tokensAlpha(KeldPalette::black, 0x06);
    t.raisedShadow2 = tokensAlpha(KeldPalette::black, 0x08);
    t.raisedShadow3 = tokensAlpha(KeldPalette::black, 0x04);
    t.raisedShadowDark = tokensNone();
    t.sheetShadow = tokensAlpha(KeldPalette::black, 0x0A);
    t.menuShadow = tokensOpacity(KeldPalette::black, 0.12);
    t.faintShadow = tokensAlpha(KeldPalette::black, 10);
    t.drawerShadow = tokensAlpha(KeldPalette::black, 18);
    t.hitlCardBg = tokensRgb(KeldPalette::peach50);
    t.hitlBorder = tokensOpacity(KeldPalette::terracotta500, 0.35);
    t.hitlHeader = tokensRgb(KeldPalette::terracotta600);
    t.hitlSeparator = tokensOpacity(KeldPalette::terracotta500, 0.18);
    t.hitlAccentShadow = tokensOpacity(KeldPalette::terracotta500, 0.08);
    t.hitlCardShadow = tokensAlpha(KeldPalette::black, 10);
    t.hitlQuietBorder = tokensOpacity(KeldPalette::terracotta500, 0.3);
    t.hitlPrimaryShadow = tokensOpacity(KeldPalette::terracotta500, 0.25);
    t.hitlPillShadow = tokensOpacity(KeldPalette::terracotta500, 0.18);
    t.chatEmptyMark = tokensOpacity(KeldPalette::sand900, 0.12);
    t.sendIdleTop = tokensRgb(KeldPalette::zinc300);
    t.sendIdleBottom = tokensRgb(KeldPalette::zinc400);
    t.scrollButtonShade = tokensAlpha(KeldPalette::black, 14);
    t.userBubbleShade = tokensOpacity(KeldPalette::black, 0.04);
    t.attachOptionTint = tokensOpacity(KeldPalette::indigo700, 0.1);
    t.attachOptionGlyph = tokensRgb(KeldPalette::indigo700);
    t.removeButtonFill = tokensRgb(KeldPalette::zinc800);
    t.removeButtonGlyph = tokensRgb(KeldPalette::white);
    t.xMark = tokensRgb(KeldPalette::xInk);
    t.scoreHighText = tokensRgb(KeldPalette::red700);
    t.scoreHighFill = tokensRgb(KeldPalette::red100);
    t.scoreMiddleText = tokensRgb(KeldPalette::amber700);
    t.scoreMiddleFill = tokensRgb(KeldPalette::amber100);
    t.scoreLowText = tokensRgb(KeldPalette::green800);
    t.scoreLowFill = tokensRgb(KeldPalette::green100);
    t.codeKeyword = tokensRgb(KeldPalette::violet700);
    t.codeType = tokensRgb(KeldPalette::amber650);
    t.codeString = tokensRgb(KeldPalette::green750);
    t.codeComment = tokensRgb(KeldPalette::grey500);
    t.codeTitle = tokensRgb(KeldPalette::cyan700);
    t.codeVariable = tokensRgb(KeldPalette::red600);
    t.authShape1 = tokensOpacity(KeldPalette::linen300, 0.25);
    t.authShape2 = tokensOpacity(KeldPalette::linen320, 0.2);
    t.authShape3 = tokensOpacity(KeldPalette::linen310, 0.18);
    t.authShape4 = tokensOpacity(KeldPalette::linen330, 0.12);
    t.noticeErrorFill = tokensOpacity(KeldPalette::red500, 0.08);
    t.noticeSuccessFill = tokensOpacity(KeldPalette::green600, 0.08);
    t.captionHover = tokensAlpha(KeldPalette::black, 0x0A);
    t.captionPressed = tokensAlpha(KeldPalette::black, 0x06);
    t.captionGlyph = tokensAlpha(KeldPalette::black, 0xE4);
    t.captionGlyphActive = tokensAlpha(KeldPalette::black, 0xE4);
    t.onboardingGlowTop = tokensOpacity(KeldPalette::terracotta500, 0.03);
    t.onboardingGlowFoot = tokensOpacity(KeldPalette::black, 0.02);
    t.menuAccent = tokensRgb(KeldPalette::indigo700);
    t.primaryFillEnd = tokensRgb(KeldPalette::terracotta700);
    t.clearStroke = tokensNone();
    t.toastSuccess = tokensRgb(KeldPalette::green700);
    t.toastError = tokensRgb(KeldPalette::red500);
    t.toastInfo = tokensRgb(KeldPalette::blue600);
    t.toastWarning = tokensRgb(KeldPalette::amber600);
    t.accentInk = tokensRgb(KeldPalette::terracotta600);
    t.shadowInk = tokensRgb(KeldPalette::black);
    t.fillShade = tokensRgb(KeldPalette::black);
    t.pickerScrim = tokensAlpha(KeldPalette::black, 0x40);
    t.attachmentImageMark = tokensRgb(KeldPalette::blue500);
    t.attachmentVideoMark = tokensRgb(KeldPalette::violet500);
    t.attachmentAudioMark = tokensRgb(KeldPalette::amber450);
    t.attachmentFileMark = tokensRgb(KeldPalette::zinc500);
    t.documentImageMark = tokensRgb(KeldPalette::blue450);
    t.documentVideoMark = tokensRgb(KeldPalette::violet450);
    t.documentAudioMark = tokensRgb(KeldPalette::amber550);
    t.documentPdfMark = tokensRgb(KeldPalette::red540);
    t.documentWordMark = tokensRgb(KeldPalette::blue450);
    t.documentSheetMark = tokensRgb(KeldPalette::green550);
    t.documentSlidesMark = tokensRgb(KeldPalette::amber550);
    t.sheen = tokensRgb(KeldPalette::white);
    t.widgetSheetScrim = tokensAlpha(KeldPalette::black, 0x52);
    t.gridStripe = tokensRgb(KeldPalette::sand75);
    t.relevanceTone = tokensRgb(KeldPalette::blue470);
    t.mediaPlaceholder = tokensRgb(KeldPalette::sand600);
    t.pagePaper = tokensRgb(KeldPalette::white);
    t.brandInk = tokensRgb(KeldPalette::indigo700);
    t.leaderAccentEnd = tokensRgb(KeldPalette::terracotta300);
    t.leaderAvatarFill = tokensRgb(KeldPalette::peach50);
    t.expiredMark = tokensRgb(KeldPalette::amber450);
    t.toneWarningWash = tokensRgb(KeldPalette::amber50);
    t.toneDangerWash = tokensRgb(KeldPalette::red50);
    t.toneMuted = tokensRgb(KeldPalette::sand650);
    t.logConsoleFill = tokensRgb(KeldPalette::black);
    t.logConsoleText = tokensRgb(KeldPalette::white);
    setFixedTokenTones(t);
    t.darkness = 0;
    return t;
}

KeldTokens KeldTokens::dark()
{
    KeldTokens t{tokensRgb(KeldPalette::umber900),
                 tokensRgb(KeldPalette::umber850),
                 tokensRgb(KeldPalette::umber800),
                 tokensRgb(KeldPalette::umber700),
                 tokensRgb(KeldPalette::umber50),
                 tokensRgb(KeldPalette::umber200),
                 tokensRgb(KeldPalette::umber400),
                 tokensAlpha(KeldPalette::white, 0x12),
                 tokensAlpha(KeldPalette::white, 0x14),
                 tokensRgb(KeldPalette::terracotta500),
                 tokensAlpha(KeldPalette::terracotta500, 0x1F),
                 tokensRgb(KeldPalette::mist)};
    t.stroke = tokensRgb(KeldPalette::grey750);
    t.statusSuccess = tokensRgb(KeldPalette::green500);
    t.statusAlert = tokensRgb(KeldPalette::amber400);
    t.statusDanger = tokensRgb(KeldPalette::red500);
    t.statusInfo = tokensRgb(KeldPalette::blue400);
    t.focusRing = tokensRgb(KeldPalette::terracotta500);
    t.scrim = tokensAlpha(KeldPalette::black, 0x8A);
    t.brand = tokensRgb(KeldPalette::indigo700);
    t.brandAdapted = darkAdapted(t.brand);
    t.accentAdapted = darkAdapted(t.accent);
    t.brandSecondary = tokensRgb(KeldPalette::violet800);
    t.onMedia = tokensRgb(KeldPalette::white);
    t.mediaShade = tokensRgb(KeldPalette::black);
    t.bgLight1 = tokensRgb(KeldPalette::umber900);
    t.bgTertiary = tokensRgb(KeldPalette::umber750);
    t.chatBubbleUser = tokensRgb(KeldPalette::umber800);
    t.sidebarBackground = tokensRgb(KeldPalette::umber850);
    t.sidebarBorder = tokensRgb(KeldPalette::grey750);
    t.borderLight = tokensRgb(KeldPalette::grey750);
    t.borderMedium = tokensRgb(KeldPalette::grey700);
    t.borderStrong = tokensRgb(KeldPalette::grey650);
    t.borderNeutral = tokensAlpha(KeldPalette::white, 0x30);
    t.divider = tokensRgb(KeldPalette::grey850);
    t.textMutedGrey = tokensRgb(KeldPalette::grey600);
    t.warmTextNearBlack = tokensRgb(KeldPalette::umber50);
    t.warmTextBody = tokensRgb(KeldPalette::umber200);
    t.warmTextMuted = tokensRgb(KeldPalette::umber400);
    t.warmBorderSubtle = tokensRgb(KeldPalette::grey750);
    t.warmSurfaceMuted = tokensRgb(KeldPalette::umber850);
    t.documentGridLine = tokensRgb(KeldPalette::umber600);
    t.shimmerBase = tokensRgb(KeldPalette::grey900);
    t.shimmerHighlight = tokensRgb(KeldPalette::grey800);
    t.errorBg = tokensRgb(KeldPalette::red950);
    t.successBg = tokensRgb(KeldPalette::green950);
    t.warningBg = tokensRgb(KeldPalette::amber950);
    t.infoBg = tokensRgb(KeldPalette::blue950);
    t.cardHairline = tokensOpacity(KeldPalette::white, 0.3);
    t.overlayInk = tokensRgb(KeldPalette::white);
    t.avatarBg = tokensOpacity(KeldPalette::white, 0.12);
    t.avatarFg = tokensRgb(KeldPalette::white);
    t.softShadow1 = tokensNone();
    t.softShadow2 = tokensNone();
    t.softShadow3 = tokensNone();
    t.raisedShadow1 = tokensNone();
    t.raisedShadow2 = tokensNone();
    t.raisedShadow3 = tokensNone();
    t.raisedShadowDark = tokensAlpha(KeldPalette::black, 0x20);
    t.sheetShadow = tokensNone();
    t.menuShadow = tokensNone();
    t.faintShadow = tokensAlpha(KeldPalette::black, 40);
    t.drawerShadow = tokensNone();
    t.hitlCardBg = tokensRgb(KeldPalette::umber820);
    t.hitlBorder = tokensOpacity(KeldPalette::terracotta500, 0.25);
    t.hitlHeader = tokensOpacity(KeldPalette::terracotta500, 0.85);
    t.hitlSeparator = tokensOpacity(KeldPalette::terracotta500, 0.12);
    t.hitlAccentShadow = tokensNone(KeldPalette::terracotta500);
    t.hitlCardShadow = tokensNone();
    t.hitlQuietBorder = tokensOpacity(KeldPalette::terracotta500, 0.2);
    t.hitlPrimaryShadow = tokensNone(KeldPalette::terracotta500);
    t.hitlPillShadow = tokensNone(KeldPalette::terracotta500);
    t.chatEmptyMark = tokensOpacity(KeldPalette::umber50, 0.15);
    t.sendIdleTop = tokensRgb(KeldPalette::zinc700);
    t.sendIdleBottom = tokensRgb(KeldPalette::zinc750);
    t.scrollButtonShade = tokensAlpha(KeldPalette::black, 28);
    t.userBubbleShade = tokensOpacity(KeldPalette::black, 0.18);
    t.attachOptionTint = tokensOpacity(KeldPalette::indigo700, 0.3);
    t.attachOptionGlyph = tokensRgb(KeldPalette::indigo200);
    t.removeButtonFill = tokensRgb(KeldPalette::zinc200);
    t.removeButtonGlyph = tokensRgb(KeldPalette::zinc900);
    t.xMark = tokensRgb(KeldPalette::umber50);
    t.scoreHighText = tokensRgb(KeldPalette::red200);
    t.scoreHighFill = tokensRgb(KeldPalette::red900);
    t.scoreMiddleText = tokensRgb(KeldPalette::amber300);
    t.scoreMiddleFill = tokensRgb(KeldPalette::amber900);
    t.scoreLowText = tokensRgb(KeldPalette::green300);
    t.scoreLowFill = tokensRgb(KeldPalette::green900);
    t.codeKeyword = tokensRgb(KeldPalette::violet300);
    t.codeType = tokensRgb(KeldPalette::amber350);
    t.codeString = tokensRgb(KeldPalette::green350);
    t.codeComment = tokensRgb(KeldPalette::khaki200);
    t.codeTitle = tokensRgb(KeldPalette::cyan400);
    t.codeVariable = tokensRgb(KeldPalette::red300);
    t.authShape1 = tokensOpacity(KeldPalette::umber650, 0.15);
    t.authShape2 = tokensOpacity(KeldPalette::umber660, 0.12);
    t.authShape3 = tokensOpacity(KeldPalette::white, 0.05);
    t.authShape4 = tokensOpacity(KeldPalette::white, 0.03);
    t.noticeErrorFill = tokensWithOpacity(darkAdapted(tokensRgb(KeldPalette::red500)), 0.14);
    t.noticeSuccessFill = tokensWithOpacity(darkAdapted(tokensRgb(KeldPalette::green600)), 0.14);
    t.captionHover = tokensAlpha(KeldPalette::white, 0x0F);
    t.captionPressed = tokensAlpha(KeldPalette::white, 0x0B);
    t.captionGlyph = tokensAlpha(KeldPalette::white, 0xE4);
    t.captionGlyphActive = tokensRgb(KeldPalette::white);
    t.onboardingGlowTop = tokensOpacity(KeldPalette::terracotta500, 0.05);
    t.onboardingGlowFoot = tokensOpacity(KeldPalette::black, 0.10);
    t.menuAccent = tokensRgb(KeldPalette::terracotta500);
    t.primaryFillEnd = tokensRgb(KeldPalette::terracotta700);
    t.clearStroke = tokensNone();
    t.toastSuccess = tokensRgb(KeldPalette::green700);
    t.toastError = tokensRgb(KeldPalette::red500);
    t.toastInfo = tokensRgb(KeldPalette::blue600);
    t.toastWarning = tokensRgb(KeldPalette::amber600);
    t.accentInk = darkAdapted(tokensRgb(KeldPalette::terracotta600));
    t.shadowInk = tokensRgb(KeldPalette::black);
    t.fillShade = tokensRgb(KeldPalette::black);
    t.pickerScrim = tokensAlpha(KeldPalette::black, 0x40);
    t.attachmentImageMark = tokensRgb(KeldPalette::blue500);
    t.attachmentVideoMark = tokensRgb(KeldPalette::violet500);
    t.attachmentAudioMark = tokensRgb(KeldPalette::amber450);
    t.attachmentFileMark = tokensRgb(KeldPalette::zinc500);
    t.documentImageMark = tokensRgb(KeldPalette::blue450);
    t.documentVideoMark = tokensRgb(KeldPalette::violet450);
    t.documentAudioMark = tokensRgb(KeldPalette::amber550);
    t.documentPdfMark = tokensRgb(KeldPalette::red540);
    t.documentWordMark = tokensRgb(KeldPalette::blue450);
    t.documentSheetMark = tokensRgb(KeldPalette::green550);
    t.documentSlidesMark = tokensRgb(KeldPalette::amber550);
    t.sheen = tokensRgb(KeldPalette::white);
    t.widgetSheetScrim = tokensAlpha(KeldPalette::black, 0x52);
    t.gridStripe = tokensRgb(KeldPalette::umber650);
    t.relevanceTone = tokensRgb(KeldPalette::blue470);
    t.mediaPlaceholder = tokensRgb(KeldPalette::sand600);
    t.pagePaper = tokensRgb(KeldPalette::white);
    t.brandInk = tokensRgb(KeldPalette::indigo200);
    t.leaderAccentEnd = tokensRgb(KeldPalette::terracotta300);
    t.leaderAvatarFill = tokensRgb(KeldPalette::peach50);
    t.expiredMark = tokensRgb(KeldPalette::amber450);
    t.toneWarningWash = tokensRgb(KeldPalette::amber50);
    t.toneDangerWash = tokensRgb(KeldPalette::red50);
    t.toneMuted = tokensRgb(KeldPalette::sand650);
    t.logConsoleFill = tokensRgb(KeldPalette::black);
    t.logConsoleText = tokensRgb(KeldPalette::white);
    setFixedTokenTones(t);
    t.darkness = 1;
    return t;
}

const std::array<QColor KeldTokens::*, 151>& KeldTokenSlots::all()
{
    static const std::array<QColor KeldTokens::*, 151> slots{
        &KeldTokens::bg,
        &KeldTokens::bgSecondary,
        &KeldTokens::bgCard,
        &KeldTokens::documentCanvas,
        &KeldTokens::txtPrimary,
        &KeldTokens::txtSecondary,
        &KeldTokens::txtTertiary,
        &KeldTokens::neutralTint,
        &KeldTokens::neutralTintStrong,
        &KeldTokens::accent,
        &KeldTokens::accentTint,
        &KeldTokens::onAccent,
        &KeldTokens::stroke,
        &KeldTokens::statusSuccess,
        &KeldTokens::statusAlert,
        &KeldTokens::statusDanger,
        &KeldTokens::statusInfo,
        &KeldTokens::focusRing,
        &KeldTokens::scrim,
        &KeldTokens::brand,
        &KeldTokens::brandSecondary,
        &KeldTokens::brandAdapted,
        &KeldTokens::accentAdapted,
        &KeldTokens::onMedia,
        &KeldTokens::mediaShade,
        &KeldTokens::primaryFillEnd,
        &KeldTokens::clearStroke,
        &KeldTokens::bgLight1,
        &KeldTokens::bgTertiary,
        &KeldTokens::chatBubbleUser,
        &KeldTokens::sidebarBackground,
        &KeldTokens::sidebarBorder,
        &KeldTokens::borderLight,
        &KeldTokens::borderMedium,
        &KeldTokens::borderStrong,
        &KeldTokens::borderNeutral,
        &KeldTokens::divider,
        &KeldTokens::textMutedGrey,
        &KeldTokens::warmTextNearBlack,
        &KeldTokens::warmTextBody,
        &KeldTokens::warmTextMuted,
        &KeldTokens::warmBorderSubtle,
        &KeldTokens::warmSurfaceMuted,
        &KeldTokens::documentGridLine,
        &KeldTokens::shimmerBase,
        &KeldTokens::shimmerHighlight,
        &KeldTokens::errorBg,
        &KeldTokens::successBg,
        &KeldTokens::warningBg,
        &KeldTokens::infoBg,
        &KeldTokens::cardHairline,
        &KeldTokens::overlayInk,
        &KeldTokens::avatarBg,
        &KeldTokens::avatarFg,
        &KeldTokens::softShadow1,
        &KeldTokens::softShadow2,
        &KeldTokens::softShadow3,
        &KeldTokens::raisedShadow1,
        &KeldTokens::raisedShadow2,
        &KeldTokens::raisedShadow3,
        &KeldTokens::raisedShadowDark,
        &KeldTokens::sheetShadow,
        &KeldTokens::menuShadow,
        &KeldTokens::faintShadow,
        &KeldTokens::drawerShadow,
        &KeldTokens::hitlCardBg,
        &KeldTokens::hitlBorder,
        &KeldTokens::hitlHeader,
        &KeldTokens::hitlSeparator,
        &KeldTokens::hitlAccentShadow,
        &KeldTokens::hitlCardShadow,
        &KeldTokens::hitlQuietBorder,
        &KeldTokens::hitlPrimaryShadow,
        &KeldTokens::hitlPillShadow,
        &KeldTokens::chatEmptyMark,
        &KeldTokens::sendIdleTop,
        &KeldTokens::sendIdleBottom,
        &KeldTokens::scrollButtonShade,
        &KeldTokens::userBubbleShade,
        &KeldTokens::attachOptionTint,
        &KeldTokens::attachOptionGlyph,
        &KeldTokens::removeButtonFill,
        &KeldTokens::removeButtonGlyph,
        &KeldTokens::xMark,
        &KeldTokens::scoreHighText,
        &KeldTokens::scoreHighFill,
        &KeldTokens::scoreMiddleText,
        &KeldTokens::scoreMiddleFill,
        &KeldTokens::scoreLowText,
        &KeldTokens::scoreLowFill,
        &KeldTokens::codeKeyword,
        &KeldTokens::codeType,
        &KeldTokens::codeString,
        &KeldTokens::codeComment,
        &KeldTokens::codeTitle,
        &KeldTokens::codeVariable,
        &KeldTokens::authShape1,
        &KeldTokens::authShape2,
        &KeldTokens::authShape3,
        &KeldTokens::authShape4,
        &KeldTokens::noticeErrorFill,
        &KeldTokens::noticeSuccessFill,
        &KeldTokens::captionHover,
        &KeldTokens::captionPressed,
        &KeldTokens::captionGlyph,
        &KeldTokens::captionGlyphActive,
        &KeldTokens::onboardingGlowTop,
        &KeldTokens::onboardingGlowFoot,
        &KeldTokens::menuAccent,
        &KeldTokens::toastSuccess,
        &KeldTokens::toastError,
        &KeldTokens::toastInfo,
        &KeldTokens::toastWarning,
        &KeldTokens::accentDeep,
        &KeldTokens::toneCritical,
        &KeldTokens::toneSuccess,
        &KeldTokens::toneSuccessStrong,
        &KeldTokens::toneInfo,
        &KeldTokens::toneWarning,
        &KeldTokens::figureMuted,
        &KeldTokens::videoHairline,
        &KeldTokens::accentInk,
        &KeldTokens::shadowInk,
        &KeldTokens::fillShade,
        &KeldTokens::pickerScrim,
        &KeldTokens::attachmentImageMark,
        &KeldTokens::attachmentVideoMark,
        &KeldTokens::attachmentAudioMark,
        &KeldTokens::attachmentFileMark,
        &KeldTokens::documentImageMark,
        &KeldTokens::documentVideoMark,
        &KeldTokens::documentAudioMark,
        &KeldTokens::documentPdfMark,
        &KeldTokens::documentWordMark,
        &KeldTokens::documentSheetMark,
        &KeldTokens::documentSlidesMark,
        &KeldTokens::sheen,
        &KeldTokens::widgetSheetScrim,
        &KeldTokens::gridStripe,
        &KeldTokens::relevanceTone,
        &KeldTokens::mediaPlaceholder,
        &KeldTokens::pagePaper,
        &KeldTokens::brandInk,
        &KeldTokens::leaderAccentEnd,
        &KeldTokens::leaderAvatarFill,
        &KeldTokens::expiredMark,
        &KeldTokens::toneWarningWash,
        &KeldTokens::toneDangerWash,
        &KeldTokens::toneMuted,
        &KeldTokens::logConsoleFill,
        &KeldTokens::logConsoleText,
    };
    // Every colour member is listed: the record is the slots and the darkness, nothing else.
    static_assert(sizeof(KeldTokens) == 151 * sizeof(QColor) + sizeof(double));
    return slots;
}

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    const QRgb x = a.rgba();
    const QRgb y = b.rgba();
    return QColor(lerpChannel(qRed(x), qRed(y), t), lerpChannel(qGreen(x), qGreen(y), t),
                  lerpChannel(qBlue(x), qBlue(y), t), lerpChannel(qAlpha(x), qAlpha(y), t));
}

QColor darkAdapted(const QColor& color)
{
    const QColor hsl = color.toHsl();
    const double s = std::clamp(hsl.hslSaturationF() * 0.8, 0.0, 1.0);
    const double l = std::clamp(hsl.lightnessF() + 0.15, 0.0, 0.9);
    return QColor::fromHslF(hsl.hslHueF(), float(s), float(l), color.alphaF()).toRgb();
}

KeldTokens KeldTokens::lerp(const KeldTokens& o, double t) const
{
    // The ends are the records themselves (a rebuilt colour would lose the finer alpha of one
    // set by opacity).
    if (t <= 0) {
        return *this;
    }
    if (t >= 1) {
        return o;
    }
    KeldTokens r = *this;
    for (QColor KeldTokens::*slot : KeldTokenSlots::all()) {
        r.*slot = lerpColor(this->*slot, o.*slot, t);
    }
    r.darkness = darkness + (o.darkness - darkness) * t;
    return r;
}

KeldTokens KeldTokens::lerp(const KeldTokens* other, double t) const
{
    return other ? lerp(*other, t) : *this;
}

bool KeldTokens::operator==(const KeldTokens& o) const
{
    if (this == &o) {
        return true;
    }
    const auto& slots = KeldTokenSlots::all();
    return darkness == o.darkness &&
           std::all_of(slots.begin(), slots.end(),
                       [&](QColor KeldTokens::*slot) { return this->*slot == o.*slot; });
}

size_t qHash(const KeldTokens& k, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    for (QColor KeldTokens::*slot : KeldTokenSlots::all()) {
        seed = combine(seed, (k.*slot).rgba());
    }
    return combine(seed, k.darkness);
}

#include "theme/keld_tokens.h"

#include <QRgb>

#include <cmath>

namespace {
QColor keldTokensArgb(QRgb value)
{
    return QColor::fromRgba(value);
}

int lerpChannel(int a, int b, double t)
{
    return int(std::lround(a + (b - a) * t));
}
} // namespace

KeldTokens::KeldTokens(QColor bg, QColor bgSecondary, QColor bgCard, QColor documentCanvas,
                       QColor txtPrimary, QColor txtSecondary, QColor txtTertiary,
                       QColor neutralTint, QColor neutralTintStrong, QColor accent,
                       QColor accentTint, QColor onAccent)
    : bg(bg), bgSecondary(bgSecondary), bgCard(bgCard), documentCanvas(documentCanvas),
      txtPrimary(txtPrimary), txtSecondary(txtSecondary), txtTertiary(txtTertiary),
      neutralTint(neutralTint), neutralTintStrong(neutralTintStrong), accent(accent),
      accentTint(accentTint), onAccent(onAccent)
{
}

KeldTokens KeldTokens::light()
{
    return {keldTokensArgb(0xFFE9E4D8), keldTokensArgb(0xFFF2EEE5), keldTokensArgb(0xFFFAF7F0),
            keldTokensArgb(0xFFFFFEFA), keldTokensArgb(0xFF201C16), keldTokensArgb(0xFF5C5850),
            keldTokensArgb(0xFF8C887F), keldTokensArgb(0x0A000000), keldTokensArgb(0x0A000000),
            keldTokensArgb(0xFFD97548), keldTokensArgb(0x1FD97548), keldTokensArgb(0xFFF5F8FA)};
}

KeldTokens KeldTokens::dark()
{
    return {keldTokensArgb(0xFF191713), keldTokensArgb(0xFF221F18), keldTokensArgb(0xFF2B2720),
            keldTokensArgb(0xFF363027), keldTokensArgb(0xFFEFEAE0), keldTokensArgb(0xFFAEABA2),
            keldTokensArgb(0xFF7B7871), keldTokensArgb(0x12FFFFFF), keldTokensArgb(0x14FFFFFF),
            keldTokensArgb(0xFFD97548), keldTokensArgb(0x1FD97548), keldTokensArgb(0xFFF5F8FA)};
}

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    const QRgb x = a.rgba();
    const QRgb y = b.rgba();
    return QColor(lerpChannel(qRed(x), qRed(y), t), lerpChannel(qGreen(x), qGreen(y), t),
                  lerpChannel(qBlue(x), qBlue(y), t), lerpChannel(qAlpha(x), qAlpha(y), t));
}

KeldTokens KeldTokens::lerp(const KeldTokens& o, double t) const
{
    return {lerpColor(bg, o.bg, t),
            lerpColor(bgSecondary, o.bgSecondary, t),
            lerpColor(bgCard, o.bgCard, t),
            lerpColor(documentCanvas, o.documentCanvas, t),
            lerpColor(txtPrimary, o.txtPrimary, t),
            lerpColor(txtSecondary, o.txtSecondary, t),
            lerpColor(txtTertiary, o.txtTertiary, t),
            lerpColor(neutralTint, o.neutralTint, t),
            lerpColor(neutralTintStrong, o.neutralTintStrong, t),
            lerpColor(accent, o.accent, t),
            lerpColor(accentTint, o.accentTint, t),
            lerpColor(onAccent, o.onAccent, t)};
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
    return bg == o.bg && bgSecondary == o.bgSecondary && bgCard == o.bgCard &&
           documentCanvas == o.documentCanvas && txtPrimary == o.txtPrimary &&
           txtSecondary == o.txtSecondary && txtTertiary == o.txtTertiary &&
           neutralTint == o.neutralTint && neutralTintStrong == o.neutralTintStrong &&
           accent == o.accent && accentTint == o.accentTint && onAccent == o.onAccent;
}

size_t qHash(const KeldTokens& k, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    for (const QColor* c :
         {&k.bg, &k.bgSecondary, &k.bgCard, &k.documentCanvas, &k.txtPrimary, &k.txtSecondary,
          &k.txtTertiary, &k.neutralTint, &k.neutralTintStrong, &k.accent, &k.accentTint,
          &k.onAccent}) {
        seed = combine(seed, c->rgba());
    }
    return seed;
}

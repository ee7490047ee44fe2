#pragma once

#include <QColor>
#include <QHashFunctions>

// The surface and text colours every control reads, carried by both themes. Light and dark are
// two instances of this one record, so a slot cannot exist in one theme only.
class KeldTokens final {
public:
    KeldTokens(QColor bg, QColor bgSecondary, QColor bgCard, QColor documentCanvas,
               QColor txtPrimary, QColor txtSecondary, QColor txtTertiary, QColor neutralTint,
               QColor neutralTintStrong, QColor accent, QColor accentTint, QColor onAccent);

    [[nodiscard]] static KeldTokens light();
    [[nodiscard]] static KeldTokens dark();

    // t = 0 gives this record, t = 1 `other`; every channel, alpha included, moves linearly.
    [[nodiscard]] KeldTokens lerp(const KeldTokens& other, double t) const;
    // A missing `other` (a theme without tokens) gives this record unchanged.
    [[nodiscard]] KeldTokens lerp(const KeldTokens* other, double t) const;

    [[nodiscard]] bool operator==(const KeldTokens& other) const;

    QColor bg;                // page background
    QColor bgSecondary;       // fields, panels, chips
    QColor bgCard;            // card surface
    QColor documentCanvas;    // canvas of document editors and previews
    QColor txtPrimary;        // primary text and icons
    QColor txtSecondary;      // secondary text
    QColor txtTertiary;       // hints, captions, disabled text
    QColor neutralTint;       // neutral translucent tint (read by nothing yet)
    QColor neutralTintStrong; // slightly stronger neutral tint (read by nothing yet)
    QColor accent;            // accent (read by nothing yet)
    QColor accentTint;        // accent at about 12 % (read by nothing yet)
    QColor onAccent;          // text on the accent (read by nothing yet)
};

[[nodiscard]] size_t qHash(const KeldTokens& tokens, size_t seed = 0) noexcept;

// Linear interpolation of two colours channel by channel, alpha included.
[[nodiscard]] QColor lerpColor(const QColor& a, const QColor& b, double t);

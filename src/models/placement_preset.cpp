#include "models/placement_preset.h"

const QList<PlacementPreset>& PlacementPreset::all()
{
    static const QList<PlacementPreset> kPresets{
        {QStringLiteral("linkedin-carousel"), QStringLiteral("LinkedIn carousel"),
         QStringLiteral("4:5")},
        {QStringLiteral("instagram-portrait"), QStringLiteral("Instagram portrait post"),
         QStringLiteral("4:5")},
        {QStringLiteral("story-reel"), QStringLiteral("Story / Reel"), QStringLiteral("9:16")},
        {QStringLiteral("square-post"), QStringLiteral("Square post"), QStringLiteral("1:1")},
        {QStringLiteral("print-a4"), QStringLiteral("Print (A4)"), QStringLiteral("A4")},
        {QStringLiteral("print-letter"), QStringLiteral("Print (US Letter)"),
         QStringLiteral("Letter")},
        {QStringLiteral("poster"), QStringLiteral("Poster / Pin (2:3)"), QStringLiteral("2:3")},
        {QStringLiteral("widescreen"), QStringLiteral("Widescreen deck"), QStringLiteral("16:9")},
        {QStringLiteral("classic"), QStringLiteral("Classic deck"), QStringLiteral("4:3")},
    };
    return kPresets;
}

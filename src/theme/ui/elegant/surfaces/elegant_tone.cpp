#include "theme/ui/elegant/surfaces/elegant_tone.h"

#include "theme/app_theme.h"

QColor elegantToneColor(ElegantTone tone)
{
    switch (tone) {
    case ElegantTone::critical:
        return AppTheme::color(AppTheme::criticalRed);
    case ElegantTone::success:
        return AppTheme::color(AppTheme::successGreen);
    case ElegantTone::info:
        return AppTheme::color(AppTheme::infoBlue);
    case ElegantTone::warning:
    case ElegantTone::neutral:
        return AppTheme::color(AppTheme::accent);
    }
    return AppTheme::color(AppTheme::accent);
}

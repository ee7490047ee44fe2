#include "theme/ui/elegant/surfaces/elegant_elevation.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"

QList<BoxShadow> elegantElevationShadows(ElegantElevation elevation)
{
    switch (elevation) {
    case ElegantElevation::flat:
        return {};
    case ElegantElevation::standard:
        return {{AppTheme::withOpacity(KeldPalette::black, 0.05), {0, 1}, 6, 0}};
    case ElegantElevation::lifted:
        return {{AppTheme::withOpacity(KeldPalette::black, 0.09), {0, 3}, 14, 0}};
    }
    return {};
}

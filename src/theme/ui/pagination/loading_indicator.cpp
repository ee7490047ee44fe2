#include "theme/ui/pagination/loading_indicator.h"

#include "theme/app_theme.h"

LoadingIndicator::LoadingIndicator(double size, double strokeWidth, QWidget* parent)
    : IndeterminateSpinner(size, strokeWidth, parent)
{
    setColor(QColor::fromRgba(kSpinnerColor));
    setTrackColor(AppTheme::withOpacity(kTrackColor, kTrackOpacity));
    setAccessibleName(tr("Loading"));
}

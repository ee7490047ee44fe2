#pragma once

#include "theme/keld_palette.h"
#include "theme/ui/indeterminate_spinner.h"

// The spinner of a paged list's last row: the indeterminate spinner in brandPrimary 0xFF3D4A94
// over a track of 0xFFE0E0E0 at opacity 0.1, in a box of `size` (32) with stroke `strokeWidth`
// (3).
class LoadingIndicator final : public IndeterminateSpinner {
    Q_OBJECT
public:
    static constexpr QRgb kSpinnerColor = KeldPalette::indigo700;
    static constexpr QRgb kTrackColor = KeldPalette::grey100;
    static constexpr double kTrackOpacity = 0.1;

    explicit LoadingIndicator(double size = 32, double strokeWidth = 3, QWidget* parent = nullptr);
};

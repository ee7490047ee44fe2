#include "utils/page_band_width.h"

#include <algorithm>

double pageBandWidth(double available, double maxWidth, double gutter)
{
    const double inner = available - 2 * gutter;
    const double band = inner > 0 ? std::clamp(inner, 0.0, maxWidth) : maxWidth;
    return std::max(0.0, std::min(band, available));
}

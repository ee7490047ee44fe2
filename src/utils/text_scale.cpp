#include "utils/text_scale.h"

#include <algorithm>

double TextScale::clamp(double systemScale)
{
    if (!(systemScale > 0.0)) {
        return 1.0;
    }
    return std::clamp(systemScale, kMin, kMax);
}

double TextScale::correction(double systemScale)
{
    if (!(systemScale > 0.0)) {
        return 1.0;
    }
    return clamp(systemScale) / systemScale;
}

#pragma once

#include "models/ads_platform.h"

// The totals of one ad platform over its accounts that answered without an error.
struct PlatformRollup {
    AdsPlatform platform = AdsPlatform::meta;
    qint64 impressions = 0;
    qint64 clicks = 0;
    double spend = 0;

    friend bool operator==(const PlatformRollup&, const PlatformRollup&) = default;
};

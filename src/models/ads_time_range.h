#pragma once

#include "utils/timestamp.h"

#include <QString>

// The time ranges of the ads pages.
enum class AdsTimeRange { last7Days, last30Days, last90Days };

// Now (local time) minus 7, 30 or 90 days of 24 hours.
[[nodiscard]] Timestamp adsTimeRangeStart(AdsTimeRange range);
// "AdsTimeRange.last7Days", ... (diagnostics).
[[nodiscard]] QString adsTimeRangeText(AdsTimeRange range);

#pragma once

#include "utils/timestamp.h"

#include <QString>

// The short age of a list row's time against now (Clock): under a minute (or in the future)
// "now"; then "5m", "23h", "6d" (whole units, rounded down); from 7 days the whole weeks ("1w",
// "2w"). No blank before the letter.
[[nodiscard]] QString compactRelativeTime(const Timestamp& time);

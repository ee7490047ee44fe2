#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <optional>

// The age of a row's time as the conversation and notification rows show it, against now
// (Clock): under a whole minute (or in the future) "Just now"; then "5m ago", "3h ago", "2d ago"
// (whole units, truncated); from 7 days the day of the month with two digits and the short month
// name of the time as stored, without conversion ("05 Mar"), no year.
[[nodiscard]] QString formatRelativeTime(const Timestamp& time);

// The middle steps that every age text shares, for an age of `seconds`: "5m ago" under an hour,
// "3h ago" under a day, "2d ago" under `dayLimit` days (whole units, truncated). None under a
// minute or from `dayLimit` days, where each caller has words of its own.
[[nodiscard]] std::optional<QString> agoWithinDays(qint64 seconds, qint64 dayLimit);

#pragma once

#include "utils/timestamp.h"

#include <QString>

// The age of a row's time as the conversation and notification rows show it, against now
// (Clock): under a whole minute (or in the future) "Just now"; then "5m ago", "3h ago", "2d ago"
// (whole units, truncated); from 7 days the day of the month with two digits and the short month
// name of the time as stored, without conversion ("05 Mar"), no year.
[[nodiscard]] QString formatRelativeTime(const Timestamp& time);

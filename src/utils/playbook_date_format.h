#pragma once

#include "utils/timestamp.h"

#include <QString>

// The short date of playbook validity windows: the day of the month without a leading zero,
// the month's three-letter English name and the year ("1 Mar 2026"), in the timestamp's own
// zone (a UTC time shows its UTC date, a local time its local date).
[[nodiscard]] QString formatPlaybookDate(const Timestamp& time);

// "Jan" for 1 … "Dec" for 12; a number outside 1 to 12 is clamped to the nearer end.
[[nodiscard]] QString playbookMonthName(int month);

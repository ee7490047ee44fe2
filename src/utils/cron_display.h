#pragma once

#include <QString>

// A friendly, coarse label of the review schedule of a strategy or plan ("Monday mornings",
// "Mid-month", "Every morning"), "Custom schedule" for anything else. Never empty.
[[nodiscard]] QString cronToLabel(const QString& cron);

// The trimmed expression when cronToLabel has no friendly label for it, else the empty text.
[[nodiscard]] QString cronTooltip(const QString& cron);

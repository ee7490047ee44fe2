#pragma once

#include <QString>

#include <optional>

// The label of a routine's cadence: a repeat interval in minutes wins ("Every 2 hours"); else a
// five-field cron expression with a fixed minute and hour, any month and no fixed day of the
// month ("Every day at 9:00 AM", "Weekdays at 9:00 AM", "Every Monday at 8:30 AM"); anything else
// reads "On a custom schedule". Never empty.
[[nodiscard]] QString cadenceLabel(const std::optional<QString>& cron,
                                   std::optional<qint64> intervalMinutes);

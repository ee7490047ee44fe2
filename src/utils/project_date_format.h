#pragma once

#include <QString>

// The date of the projects page: a text that reads as an ISO-8601 date or date-time ("2025-03-07",
// "2025-03-07T09:30:00Z") shows as the day of the month without a leading zero, the month's
// three-letter English abbreviation and the year ("7 Mar 2025"), on the date as written (a time
// with a zone or an offset shows its UTC date, one without its local date). Any other text, a
// date the agent wrote in words included ("next spring"), comes back unchanged.
[[nodiscard]] QString formatProjectDate(const QString& text);

#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <optional>

// The short display forms of counts and ages that metric tiles and list rows share. The age
// form here ("5m ago", "2mo ago", "Never") is not the conversation rows' form of
// utils/relative_time.
namespace FormatUtils {

// Below 1,000 (negative counts included) the plain number; below a million the thousands with
// one decimal and "K" (12,345 gives "12.3K"); else the millions with one decimal and "M". A count
// whose thousands round up to 1000.0 is written in millions ("1.0M" for 999,999).
[[nodiscard]] QString formatCount(qint64 count);

// How long ago a time was, against now (Clock): "Never" for none, then whole seconds ("59s ago"),
// minutes, hours, days below 30 ("29d ago"), months of 30 days ("12mo ago") and years of 365 days
// ("1y ago"), each truncated. A time in the future reads "0s ago".
[[nodiscard]] QString formatRelativeTime(const std::optional<Timestamp>& time);

} // namespace FormatUtils

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// How new items of an input stream arrive. Wire texts "WEBHOOK", "POLL", "CLOCK", "PUSH",
// "MANUAL".
enum class InputStreamKind { webhook, poll, clock, push, manual };

// Case-insensitive; absent or unrecognised text gives poll. Never fails.
[[nodiscard]] InputStreamKind inputStreamKindFromWire(const std::optional<QString>& text);
[[nodiscard]] QString inputStreamKindWire(InputStreamKind kind);
// "InputStreamKind.webhook" and so on.
[[nodiscard]] QString enumText(InputStreamKind kind);

// The phrase that tells the user how often the stream brings items. Only poll uses the cadence:
// "Check every day", "Check every 3 hours", "Check every 90 min", or "Check on a cadence"
// without one.
[[nodiscard]] QString describeWithCadence(InputStreamKind kind,
                                          std::optional<qint64> cadenceMinutes = std::nullopt);

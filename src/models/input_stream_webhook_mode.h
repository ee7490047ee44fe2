#pragma once

#include <QString>

#include <optional>

// How a webhook stream delivers: aggregated ("AGGREGATED") gathers items over an aggregation
// window and delivers them together, realtime ("REALTIME") delivers each item at once.
enum class InputStreamWebhookMode { aggregated, realtime };

// Case-insensitive "REALTIME" gives realtime; everything else, absent included, aggregated.
[[nodiscard]] InputStreamWebhookMode
inputStreamWebhookModeFromWire(const std::optional<QString>& text);
[[nodiscard]] QString inputStreamWebhookModeWire(InputStreamWebhookMode mode);
// "InputStreamWebhookMode.aggregated" and so on.
[[nodiscard]] QString enumText(InputStreamWebhookMode mode);

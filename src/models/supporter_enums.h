#pragma once

#include <QString>

// The enumerations of supporter relationships. Written as their upper-case wire text; read by
// fromApiValue, which ignores case and never fails. enumText() gives "SupportLevel.full" and the
// like.

enum class SupportLevel { sensitive, regular, full };

enum class SupporterStatus { pending, confirmed, declined, suspended, terminated };

namespace SupportLevelExtension {
// "SENSITIVE", "REGULAR" or "FULL" in any case; any other text gives regular.
[[nodiscard]] SupportLevel fromApiValue(const QString& text);
} // namespace SupportLevelExtension

namespace SupporterStatusExtension {
// The value of the same name in any case; any other text gives pending.
[[nodiscard]] SupporterStatus fromApiValue(const QString& text);
} // namespace SupporterStatusExtension

// "SENSITIVE", "REGULAR", "FULL".
[[nodiscard]] QString supportLevelWire(SupportLevel value);
// "PENDING", "CONFIRMED", "DECLINED", "SUSPENDED", "TERMINATED".
[[nodiscard]] QString supporterStatusWire(SupporterStatus value);

[[nodiscard]] QString enumText(SupportLevel value);
[[nodiscard]] QString enumText(SupporterStatus value);

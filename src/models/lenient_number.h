#pragma once

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The lenient number readings of the report and analytics replies, over one JSON value (null
// when the key is absent). Never throw.
namespace LenientNumber {

// A whole number unchanged, a fractional one truncated toward zero, text parsed as a whole
// number ("12.5" and "1,200" do not parse); anything else, and a number beyond the range of
// qint64, gives nothing.
[[nodiscard]] std::optional<qint64> whole(const nlohmann::ordered_json* value);
// A number as a double, text parsed as a number; anything else gives nothing.
[[nodiscard]] std::optional<double> real(const nlohmann::ordered_json* value);
// Whether the value is text that does not parse as a number (the readings that refuse it).
[[nodiscard]] bool isUnreadableNumberText(const nlohmann::ordered_json* value);

} // namespace LenientNumber

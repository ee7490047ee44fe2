#pragma once

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Numbers of the ads and analytics replies, which arrive as whole numbers, reals or text: each
// kind is converted. Absent, null, text that is no number and any other value give nothing.
// Never throws.
namespace TolerantNumber {

[[nodiscard]] std::optional<qint64> whole(const nlohmann::ordered_json& object, const char* key);
[[nodiscard]] std::optional<double> real(const nlohmann::ordered_json& object, const char* key);

} // namespace TolerantNumber

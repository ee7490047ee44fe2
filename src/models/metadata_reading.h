#pragma once

#include "models/json_object.h"

#include <QList>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Lenient readings of open metadata maps; none of them throws.
namespace MetadataReading {

// Any JSON number under key rounded to a whole number, halves away from zero; anything else,
// and a number beyond the range of qint64, is absent.
[[nodiscard]] std::optional<qint64> roundedNumber(const nlohmann::ordered_json& object,
                                                  const char* key);

// Copies of the object elements of the list under key, in order; other elements are skipped.
// Anything but a list gives the empty list.
[[nodiscard]] QList<JsonObject> objectElements(const nlohmann::ordered_json& object,
                                               const char* key);

} // namespace MetadataReading

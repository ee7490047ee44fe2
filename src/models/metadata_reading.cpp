#include "models/metadata_reading.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace MetadataReading {

std::optional<qint64> roundedNumber(const nlohmann::ordered_json& object, const char* key)
{
    const nlohmann::ordered_json* value = JsonRead::find(object, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    if (!value->is_number_float()) {
        return JsonRead::lenientInt(object, key);
    }
    // std::round rounds halves away from zero.
    const double rounded = std::round(value->get<double>());
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (!(rounded >= -kLimit && rounded < kLimit)) {
        return std::nullopt;
    }
    return static_cast<qint64>(rounded);
}

QList<JsonObject> objectElements(const nlohmann::ordered_json& object, const char* key)
{
    QList<JsonObject> result;
    const nlohmann::ordered_json* list = JsonRead::find(object, key);
    if (!list || !list->is_array()) {
        return result;
    }
    for (const nlohmann::ordered_json& element : *list) {
        if (element.is_object()) {
            result.append(JsonObject(element));
        }
    }
    return result;
}

} // namespace MetadataReading

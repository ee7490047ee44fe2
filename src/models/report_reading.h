#pragma once

#include "utils/json_read.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// Readings shared by the report records.
namespace ReportReading {

// Any present value in its text form (text unchanged, 42 as "42"); absent or null gives the
// fallback.
[[nodiscard]] inline QString anyText(const nlohmann::ordered_json& json, const char* key,
                                     const QString& fallback = {})
{
    return JsonRead::anyAsText(json, key).value_or(fallback);
}

// The object elements of the list under key, each read by T::fromJson, others passed over; a
// value that is not a list gives none.
template <class T>
[[nodiscard]] QList<T> objectsOf(const nlohmann::ordered_json& json, const char* key)
{
    QList<T> result;
    JsonRead::forEachObject(json, key, [&](const nlohmann::ordered_json& element) {
        result.append(T::fromJson(element));
    });
    return result;
}

} // namespace ReportReading

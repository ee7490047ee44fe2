#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

// Reading rules of the read-only records that json_read.h does not have, with the same
// conventions: an absent key and a null value read alike; failures are JsonReadError naming
// the key.
namespace JsonReadLenient {

using Json = nlohmann::ordered_json;

// A JSON number, whole or fractional, truncated toward zero (2.7 -> 2, -2.7 -> -2); absent stays
// absent; any other type (text holding a number included) is a type error. A number beyond the
// range of qint64 is a format error.
[[nodiscard]] std::optional<qint64> truncatedNumber(const Json& object, const char* key);

// Text that is not empty after trimming white space, kept as sent (untrimmed); absent, empty or
// blank text gives the fallback. A present value of another type is a type error.
[[nodiscard]] QString titledText(const Json& object, const char* key, const QString& fallback);

// The text elements of a list (empty text included), in order; other elements are dropped and
// a value that is not a list reads as an empty list. Never throws.
[[nodiscard]] QStringList textElements(const Json& object, const char* key);

// Calls read for each element of the list under key that is an object, in order; other elements
// are skipped and a value that is not a list calls nothing. A failure inside an element is
// reported as "key[index]...", the index counting all elements of the list.
void forEachObject(const Json& object, const char* key,
                   const std::function<void(const Json& element)>& read);

} // namespace JsonReadLenient

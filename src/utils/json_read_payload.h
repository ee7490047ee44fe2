#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

// The reading rules of the chat payload records that JsonRead does not cover. Like JsonRead, an
// absent key and a null value read alike, as do all keys of a value that is not an object, and
// failures are JsonReadError with the key that failed.
namespace PayloadRead {

using Json = nlohmann::ordered_json;

// Deepest nesting of an open JSON value that a record copies or turns into text. Copying and
// writing JSON recurse once per level, so a hostile value nested tens of thousands deep would
// exhaust the stack; the readers leave such a value out instead.
inline constexpr int kMaxKeptDepth = 256;

// Whether value holds no list or object nested deeper than maxDepth (a scalar has depth 0, [] and
// {} depth 1). Does not recurse.
[[nodiscard]] bool nestsWithin(const Json& value, int maxDepth = kMaxKeptDepth);

// A JSON number made whole by dropping the fraction (toward zero). Absent stays absent; another
// type is a type error, a number beyond the range of qint64 a format error.
[[nodiscard]] std::optional<qint64> truncatedNumber(const Json& object, const char* key);

// A JSON number made whole by taking the nearest whole number, halves away from zero; anything
// else, a number beyond the range of qint64 included, gives the fallback. Never throws.
[[nodiscard]] qint64 roundedNumber(const Json& object, const char* key, qint64 fallback);

// As roundedNumber, but another type is a type error and a number out of range a format error;
// absent stays absent.
[[nodiscard]] std::optional<qint64> countedNumber(const Json& object, const char* key);

// When the value is a list: its text elements in order, the others left out; otherwise an empty
// list. Never throws.
[[nodiscard]] QStringList textElements(const Json& object, const char* key);

// When the value under key is a list, calls read for each element that is an object, in order;
// other elements and a value that is not a list are passed over. A failure inside an element is
// reported as "key[index]..." with the element's index in the list.
void forEachObject(const Json& object, const char* key,
                   const std::function<void(const Json& element)>& read);

// The text form of any value: text as it is, null as "null", other values as compact JSON
// (12 -> "12", true -> "true"). Nothing for a value nested deeper than kMaxKeptDepth.
[[nodiscard]] std::optional<QString> textForm(const Json& value);

} // namespace PayloadRead

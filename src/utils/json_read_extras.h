#pragma once

#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Reading rules that json_read.h does not have, with the same conventions: an absent key and a
// null value read alike, and a failure is a JsonReadError naming the key.
namespace JsonReadExtras {

using Json = nlohmann::ordered_json;

// Deepest nesting of lists and objects that a record copies or turns into text. Copying and
// dumping a JSON value recurse once per level, so a hostile value nested tens of thousands deep
// would exhaust the stack; parsing and destroying one do not recurse.
inline constexpr int kMaxKeptDepth = 256;

// Whether value holds no list or object nested deeper than maxDepth (a scalar has depth 0, [] and
// {} depth 1). Does not recurse.
[[nodiscard]] bool nestsWithin(const Json& value, int maxDepth = kMaxKeptDepth);

// A JSON number, whole or fractional, as a double; absent stays absent; any other type (text
// holding a number included) is a type error.
[[nodiscard]] std::optional<double> optionalNumber(const Json& object, const char* key);

// A list whose elements are each turned into their text form (see JsonRead::anyAsText), in
// order; absent gives an empty list; a value that is not a list is a type error. Unlike
// JsonRead::textList, the elements need not be text: [1, 2] reads as "1", "2". An element
// nested deeper than kMaxKeptDepth is a format error.
[[nodiscard]] QStringList anyTextList(const Json& object, const char* key);

} // namespace JsonReadExtras

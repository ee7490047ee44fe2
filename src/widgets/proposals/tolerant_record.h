#pragma once

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

namespace TolerantRecordDetail {
template <typename R> struct Optional {
    using type = std::optional<R>;
};
template <typename R> struct Optional<std::optional<R>> {
    using type = std::optional<R>;
};
template <typename T>
using ReadResult =
    typename Optional<decltype(T::fromJson(std::declval<const nlohmann::ordered_json&>()))>::type;
} // namespace TolerantRecordDetail

// `T::fromJson` of `json` as an optional record (whether `fromJson` returns the record or an
// optional one), with a value of the wrong type read as no record: a proposal that the agent
// wrote with a field of the wrong type shows its kind's failure sentence instead of breaking
// the card.
template <typename T>
[[nodiscard]] TolerantRecordDetail::ReadResult<T>
readTolerantRecord(const nlohmann::ordered_json& json)
{
    try {
        return T::fromJson(json);
    } catch (const JsonReadError&) {
        return std::nullopt;
    } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
    }
}

// `readTolerantRecord<T>` of an entry that is a map; none for any other entry.
template <typename T>
[[nodiscard]] TolerantRecordDetail::ReadResult<T>
readTolerantMapRecord(const nlohmann::ordered_json& entry)
{
    if (!entry.is_object()) {
        return std::nullopt;
    }
    return readTolerantRecord<T>(entry);
}

// The "spec" map of a payload entry that is a map; null for any other entry, and for an entry
// whose "spec" is missing or not a map.
[[nodiscard]] inline const nlohmann::ordered_json* entrySpecMap(const nlohmann::ordered_json& entry)
{
    if (!entry.is_object()) {
        return nullptr;
    }
    const auto spec = entry.find("spec");
    return spec != entry.end() && spec->is_object() ? &*spec : nullptr;
}

// `readTolerantRecord<T>` of the entry's "spec" map (see entrySpecMap); none without one.
template <typename T>
[[nodiscard]] TolerantRecordDetail::ReadResult<T>
readTolerantEntrySpec(const nlohmann::ordered_json& entry)
{
    const nlohmann::ordered_json* spec = entrySpecMap(entry);
    if (!spec) {
        return std::nullopt;
    }
    return readTolerantRecord<T>(*spec);
}

#pragma once

#include "utils/json_read.h"

#include <QString>

#include <nlohmann/json.hpp>

// JSON helpers shared by the record tests.
namespace JsonTest {

using Json = nlohmann::ordered_json;

// The JSON a test wrote for itself; a test whose own JSON does not parse stops at once.
inline Json parsed(const QString& text)
{
    auto json = JsonRead::parse(text);
    if (!json) {
        qFatal("test JSON does not parse: %s", qPrintable(text));
    }
    // Moved, not copied: copying JSON recurses once per level, and some tests nest deeply.
    return std::move(*json);
}

inline QString dumpOf(const Json& json)
{
    return QString::fromStdString(json.dump());
}

// The text a record writes.
template <class T> QString writtenOf(const T& record)
{
    return dumpOf(record.toJson());
}

} // namespace JsonTest

#pragma once

// A JSON value in a QTest data column, for test areas where another class declares the JSON
// type's own metatype: rows stream an ordered_json as usual, and the test reads the cell's value.

#include <QMetaType>
#include <QTest>

#include <nlohmann/json.hpp>

struct JsonCell {
    nlohmann::ordered_json value;
};

Q_DECLARE_METATYPE(JsonCell)

// Preferred over QTest's own template for a JSON value, so rows read `<< ordered_json{...}`.
inline QTestData& operator<<(QTestData& data, const nlohmann::ordered_json& value)
{
    return data << JsonCell{value};
}

// QFETCH for a JSON column: declares `name` as the row's JSON value.
#define QFETCH_JSON(name)                                                                          \
    const nlohmann::ordered_json name =                                                            \
        static_cast<JsonCell*>(QTest::qData(#name, ::qMetaTypeId<JsonCell>()))->value

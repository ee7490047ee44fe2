#pragma once

// A JSON value in a QTest data column, for test areas where another class declares the JSON
// type's own metatype: rows stream JsonCell{value}, and QFETCH_JSON reads the value back.

#include <QMetaType>
#include <QTest>

#include <nlohmann/json.hpp>

struct JsonCell {
    nlohmann::ordered_json value;
};

Q_DECLARE_METATYPE(JsonCell)

// QFETCH for a JSON column: declares `name` as the row's JSON value.
#define QFETCH_JSON(name)                                                                          \
    const nlohmann::ordered_json name =                                                            \
        static_cast<JsonCell*>(QTest::qData(#name, ::qMetaTypeId<JsonCell>()))->value

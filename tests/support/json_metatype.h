#pragma once

// The metatype of a JSON value in QTest data columns, for the test classes that need it. Apart from
// the other shared metatypes: declaring it where the web engine's headers are seen as well breaks
// the JSON type's conversion checks.

#include <QMetaType>

#include <nlohmann/json.hpp>

Q_DECLARE_METATYPE(nlohmann::ordered_json)

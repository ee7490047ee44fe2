#pragma once

#include "support/json_test_support.h"
#include "support/test_metatypes.h"
#include "utils/json_read.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// Helpers shared by the tests of the chat payload records.
//
// Trap: moc does not lex raw strings. It reads R"(...)" as ordinary string tokens, so a raw
// piece whose quotes do not pair up, or that holds a backslash before a quote or an apostrophe,
// hides the test class from moc (the class then has no vtable at link time). Split raw pieces
// between JSON tokens, never inside a string value.
namespace PayloadTest {

using Json = nlohmann::ordered_json;

using JsonTest::dumpOf;
using JsonTest::parsed;
using JsonTest::writtenOf;

// For describing records without a writer: null for absent.
inline Json textOrNull(const std::optional<QString>& text)
{
    return text ? Json(text->toStdString()) : Json();
}

inline Json texts(const QStringList& list)
{
    auto json = Json::array();
    for (const QString& text : list) {
        json.push_back(text.toStdString());
    }
    return json;
}

template <class T> Json numberOrNull(const std::optional<T>& number)
{
    return number ? Json(*number) : Json();
}

// The key of the JsonReadError that read throws, or "<read>" when it reads without error.
template <class Read> QString errorKeyOf(Read&& read)
{
    try {
        (void)read();
    } catch (const JsonReadError& e) {
        return e.key();
    }
    return QStringLiteral("<read>");
}

inline const QString kRead = QStringLiteral("<read>");

} // namespace PayloadTest

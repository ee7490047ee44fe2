#pragma once

#include <QList>

#include <nlohmann/json.hpp>

#include <optional>

// The reply shapes that the domain services read, tolerant of anything else.
namespace DomainReply {

using Json = nlohmann::ordered_json;

// The JSON object under "data" of an object body, or null.
[[nodiscard]] const Json* dataObject(const Json& body);

// The JSON objects of a list; other entries are skipped. Anything but a list gives none.
[[nodiscard]] QList<Json> objectsOf(const Json& list);

// The list of an object body: "data" when it is a list, else the list under "items" or, failing
// that, under secondKey (may be null) of a "data" object. Only the object entries; anything else
// gives an empty list.
[[nodiscard]] QList<Json> plainList(const Json& body, const char* secondKey);

// Where plainList finds its list in the body, or null.
[[nodiscard]] const Json* plainListIn(const Json& body, const char* secondKey);

// T::fromJson of each object entry of plainList, read in place without copying the entries.
template <class T> [[nodiscard]] QList<T> plainRecords(const Json& body, const char* secondKey)
{
    QList<T> read;
    const Json* list = plainListIn(body, secondKey);
    if (!list || !list->is_array()) {
        return read;
    }
    read.reserve(qsizetype(list->size()));
    for (const Json& entry : *list) {
        if (entry.is_object()) {
            read.append(T::fromJson(entry));
        }
    }
    return read;
}

// T::fromJson of the object under "data" of an object body; none without one.
template <class T> [[nodiscard]] std::optional<T> dataRecord(const Json& body)
{
    if (const Json* data = dataObject(body)) {
        return T::fromJson(*data);
    }
    return std::nullopt;
}

// T::fromJson of each entry, in order.
template <class T> [[nodiscard]] QList<T> records(const QList<Json>& entries)
{
    QList<T> read;
    read.reserve(entries.size());
    for (const Json& entry : entries) {
        read.append(T::fromJson(entry));
    }
    return read;
}

// The list of an object body: "data" when it is a list, else the "items" of a "data" page, which
// must then be a list (a reading failure otherwise). Only the object entries; none for any other
// shape.
[[nodiscard]] QList<Json> listOrPage(const Json& body);

// Whether an object body reports success: its "status" is the text "success" or its "success"
// is the JSON value true (the text "true" is not).
[[nodiscard]] bool isSuccess(const Json& body);

// Whether an object body's "status" is the text "success".
[[nodiscard]] bool hasSuccessStatus(const Json& body);

} // namespace DomainReply

#pragma once

#include "utils/timestamp.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// Why a record could not be read: a value of the wrong JSON type, or text that does not hold
// what the key needs (a time that does not parse, a number out of range). The key is the path
// from the record that was read to the offending value ("teamMemberships[0].joinedAt"); an
// empty key means the value handed to fromJson itself. Messages never quote the value, which
// may be personal data.
class JsonReadError final : public std::exception {
public:
    enum class Kind { Type, Format };

    JsonReadError(Kind kind, QString key, QString detail);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const QString& key() const { return m_key; }
    // "key: detail", or the detail alone for an empty key.
    [[nodiscard]] QString message() const;
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

    // The same error seen from the record that holds the failed one under `segment`
    // ("ownWorkspace", "supporterOf[2]").
    [[nodiscard]] JsonReadError nestedIn(const QString& segment) const;

private:
    Kind m_kind;
    QString m_key;
    QString m_detail;
    std::string m_what;
};

// The reading rules shared by every record. Each takes the JSON object of a record and a key;
// an absent key and a null value read alike, as do all keys of a value that is not an object.
// "strict" readings throw JsonReadError for a value of another type; "lenient" ones never throw
// and read a value of another type as absent (or as the fallback).
namespace JsonRead {

using Json = nlohmann::ordered_json;

// The value under key, or null when the key is absent or its value is null.
[[nodiscard]] const Json* find(const Json& object, const char* key);

// Throws a type error (empty key) unless json is an object; records call it first.
void requireObject(const Json& json);

[[nodiscard]] QString strictText(const Json& object, const char* key, const QString& fallback = {});
// As strictText, but absent is a type error too.
[[nodiscard]] QString requiredText(const Json& object, const char* key);
[[nodiscard]] std::optional<QString> optionalText(const Json& object, const char* key);
[[nodiscard]] std::optional<QString> lenientText(const Json& object, const char* key);

[[nodiscard]] bool strictFlag(const Json& object, const char* key, bool fallback = false);
[[nodiscard]] std::optional<bool> optionalFlag(const Json& object, const char* key);
// The value when it is true or false, else the fallback.
[[nodiscard]] bool lenientFlag(const Json& object, const char* key, bool fallback);
// True only for the JSON value true; the text "true" or 1 read false.
[[nodiscard]] bool trueOnlyFlag(const Json& object, const char* key);

// Whole numbers are JSON integers only: 5.0 is a fractional number here. An integer beyond the
// range of qint64 is a format error for the strict readings and absent for the lenient one.
[[nodiscard]] qint64 strictInt(const Json& object, const char* key, qint64 fallback = 0);
[[nodiscard]] std::optional<qint64> optionalInt(const Json& object, const char* key);
[[nodiscard]] std::optional<qint64> lenientInt(const Json& object, const char* key);

// Deepest nesting of lists and objects that a record copies, writes or turns into text. Copying,
// dumping and comparing a JSON value recurse once per level, so a hostile value nested tens of
// thousands deep would exhaust the stack; parsing and destroying one do not recurse.
inline constexpr int kMaxDepth = 256;

// Whether value holds no list or object nested deeper than maxDepth (a scalar has depth 0, [] and
// {} depth 1). Does not recurse.
[[nodiscard]] bool nestsWithin(const Json& value, int maxDepth = kMaxDepth);
// Throws a format error naming key unless value nests within kMaxDepth. Call it before copying
// a value read from outside.
void requireWithinDepth(const Json& value, const char* key);

// The text form of any value: text as it is, every other value as its compact JSON text
// (42 -> "42", 2.5 -> "2.5", true -> "true", null -> "null"). A value nested deeper than
// kMaxDepth is a format error (empty key).
[[nodiscard]] QString textForm(const Json& value);
// As textForm, but nothing for a value nested deeper than kMaxDepth. Never throws.
[[nodiscard]] std::optional<QString> boundedTextForm(const Json& value);

// The text form of any present value (see textForm); a value nested deeper than kMaxDepth is a
// format error naming key.
[[nodiscard]] std::optional<QString> anyAsText(const Json& object, const char* key);

// Absent gives an empty list; a present value must be a list (else a type error), whose
// elements are each turned into their text form, in order: [1, "a"] reads as "1", "a". An
// element nested deeper than kMaxDepth is a format error naming "key[index]".
[[nodiscard]] QStringList textFormList(const Json& object, const char* key);
// As textFormList, but a present value that is not a list gives an empty list.
[[nodiscard]] QStringList lenientTextFormList(const Json& object, const char* key);

// When the value is a list: its text elements in order (empty text included), the others left
// out; otherwise an empty list. Never throws.
[[nodiscard]] QStringList textElements(const Json& object, const char* key);

// Text that is not empty after trimming white space, kept as sent (untrimmed); absent, empty or
// blank text gives the fallback. A present value of another type is a type error.
[[nodiscard]] QString titledText(const Json& object, const char* key, const QString& fallback);

// A JSON number, whole or fractional, as a double; absent stays absent; any other type (text
// holding a number included) is a type error.
[[nodiscard]] std::optional<double> optionalNumber(const Json& object, const char* key);
// A JSON number made whole by dropping the fraction (2.7 -> 2, -2.7 -> -2). Absent stays absent;
// another type (text holding a number included) is a type error, a number beyond the range of
// qint64 a format error.
[[nodiscard]] std::optional<qint64> truncatedNumber(const Json& object, const char* key);
// A JSON number made whole by taking the nearest whole number, halves away from zero; anything
// else, a number beyond the range of qint64 included, gives the fallback. Never throws.
[[nodiscard]] qint64 roundedNumber(const Json& object, const char* key, qint64 fallback);
// As roundedNumber, but another type is a type error and a number out of range a format error;
// absent stays absent.
[[nodiscard]] std::optional<qint64> countedNumber(const Json& object, const char* key);

// Absent gives null; a present value must be an object, else a type error.
[[nodiscard]] const Json* strictObject(const Json& object, const char* key);
// The value when it is an object, else null.
[[nodiscard]] const Json* lenientObject(const Json& object, const char* key);

// Shared read-only copies of values a record keeps without reading them. Absent gives null.
// Any present value; one nested deeper than kMaxDepth is a format error.
[[nodiscard]] std::shared_ptr<const Json> anyCopy(const Json& object, const char* key);
// A present value must be an object (else a type error) nested within kMaxDepth (else a format
// error).
[[nodiscard]] std::shared_ptr<const Json> strictObjectCopy(const Json& object, const char* key);
// As strictObjectCopy, for a list.
[[nodiscard]] std::shared_ptr<const Json> strictListCopy(const Json& object, const char* key);
// An object nested within kMaxDepth, else null. Never throws.
[[nodiscard]] std::shared_ptr<const Json> lenientObjectCopy(const Json& object, const char* key);

// Absent gives an empty list; a present value must be a list of text, else a type error.
[[nodiscard]] QStringList textList(const Json& object, const char* key);

// A present value must be text (else a type error) holding an ISO-8601 date or date-time (else
// a format error); see Timestamp::parseIso8601.
[[nodiscard]] std::optional<Timestamp> strictTime(const Json& object, const char* key);
// Text that parses, else absent.
[[nodiscard]] std::optional<Timestamp> lenientTime(const Json& object, const char* key);

// Runs read on the value under key, reporting a failure inside it under that key.
void readNested(const char* key, const std::function<void()>& read);

// Calls read for each element of the list under key, in order, and answers whether a list was
// present. A present value that is not a list, or an element that is not an object, is a type
// error; a failure inside an element is reported as "key[index]...".
bool readObjectList(const Json& object, const char* key,
                    const std::function<void(const Json& element)>& read);

// When the value under key is a list, calls read for each element that is an object, in order;
// other elements and a value that is not a list are passed over. A failure inside an element is
// reported as "key[index]..." with the element's index in the list.
void forEachObject(const Json& object, const char* key,
                   const std::function<void(const Json& element)>& read);

// Absent stays absent; a present value must be an object read by T::fromJson.
template <class T> [[nodiscard]] std::optional<T> object(const Json& json, const char* key)
{
    const Json* value = strictObject(json, key);
    if (!value) {
        return std::nullopt;
    }
    std::optional<T> result;
    readNested(key, [&] { result.emplace(T::fromJson(*value)); });
    return result;
}

// Absent gives an empty list.
template <class T> [[nodiscard]] QList<T> objectList(const Json& json, const char* key)
{
    QList<T> result;
    readObjectList(json, key, [&](const Json& element) { result.append(T::fromJson(element)); });
    return result;
}

// Absent stays absent, distinct from an empty list.
template <class T>
[[nodiscard]] std::optional<QList<T>> optionalObjectList(const Json& json, const char* key)
{
    QList<T> result;
    if (!readObjectList(json, key,
                        [&](const Json& element) { result.append(T::fromJson(element)); })) {
        return std::nullopt;
    }
    return result;
}

// The value whose name equals the text under key; absent, another type or an unknown name
// give the fallback, so a value added by the service later never fails a reading.
template <class E>
[[nodiscard]] E tolerantEnum(const Json& json, const char* key,
                             std::initializer_list<std::pair<const char*, E>> names, E fallback,
                             Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    const std::optional<QString> text = lenientText(json, key);
    if (!text) {
        return fallback;
    }
    for (const auto& [name, value] : names) {
        if (text->compare(QLatin1String(name), cs) == 0) {
            return value;
        }
    }
    return fallback;
}

// Reads a record, answering nothing (and the reason in *error) where T::fromJson throws.
template <class T>
[[nodiscard]] std::optional<T> tryFromJson(const Json& json, QString* error = nullptr)
{
    try {
        return T::fromJson(json);
    } catch (const JsonReadError& e) {
        if (error) {
            *error = e.message();
        }
        return std::nullopt;
    }
}

// Decodes JSON text (UTF-8); text that is not JSON gives nothing. Never throws.
[[nodiscard]] std::optional<Json> parse(const QByteArray& text);
[[nodiscard]] std::optional<Json> parse(const QString& text);
[[nodiscard]] std::optional<Json> parse(const char* text);

// The JSON type name used in messages ("text", "number", "list", ...).
[[nodiscard]] QString typeName(const Json& value);

} // namespace JsonRead

// The writing side of the same rules: an absent value is written as null, a time as ISO-8601
// text, text as UTF-8.
namespace JsonWrite {

using Json = nlohmann::ordered_json;

[[nodiscard]] Json text(const QString& value);
[[nodiscard]] Json text(const std::optional<QString>& value);
[[nodiscard]] Json flag(const std::optional<bool>& value);
[[nodiscard]] Json wholeNumber(const std::optional<qint64>& value);
[[nodiscard]] Json time(const Timestamp& value);
[[nodiscard]] Json time(const std::optional<Timestamp>& value);
// A list of texts; the optional form writes null when absent.
[[nodiscard]] Json textList(const QStringList& values);
[[nodiscard]] Json textList(const std::optional<QStringList>& values);

} // namespace JsonWrite

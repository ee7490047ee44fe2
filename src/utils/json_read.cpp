#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

JsonReadError::JsonReadError(Kind kind, QString key, QString detail)
    : m_kind(kind)
    , m_key(std::move(key))
    , m_detail(std::move(detail))
    , m_what(message().toStdString())
{
}

QString JsonReadError::message() const
{
    return m_key.isEmpty() ? m_detail : m_key + QStringLiteral(": ") + m_detail;
}

JsonReadError JsonReadError::nestedIn(const QString& segment) const
{
    QString key = segment;
    if (!m_key.isEmpty()) {
        if (!m_key.startsWith(u'[')) {
            key += u'.';
        }
        key += m_key;
    }
    return {m_kind, key, m_detail};
}

namespace JsonRead {

namespace {

[[noreturn]] void throwType(const char* key, const QString& expected, const Json& found)
{
    throw JsonReadError(JsonReadError::Kind::Type, QString::fromUtf8(key),
                        QStringLiteral("expected %1, found %2").arg(expected, typeName(found)));
}

[[noreturn]] void throwFormat(const char* key, const QString& detail)
{
    throw JsonReadError(JsonReadError::Kind::Format, QString::fromUtf8(key), detail);
}

QString textOf(const Json& value)
{
    return QString::fromStdString(value.get_ref<const std::string&>());
}

bool fitsInt64(const Json& value)
{
    return !value.is_number_unsigned() ||
           value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
}

// 2^63: the first double beyond qint64.
constexpr double kInt64Bound = 9223372036854775808.0;

enum class Rounding { towardZero, nearest };

// Expects a JSON number; nothing when it does not fit in qint64.
std::optional<qint64> wholeOf(const Json& number, Rounding rounding)
{
    if (number.is_number_integer()) {
        return fitsInt64(number) ? std::optional<qint64>(number.get<qint64>()) : std::nullopt;
    }
    const double value = number.get<double>();
    const double whole = rounding == Rounding::nearest ? std::round(value) : std::trunc(value);
    if (!(whole >= -kInt64Bound && whole < kInt64Bound)) {
        return std::nullopt;
    }
    return static_cast<qint64>(whole);
}

// The text forms of the elements of list, a failure reported under "key[index]".
QStringList textFormsOf(const Json& list, const char* key)
{
    QStringList result;
    result.reserve(qsizetype(list.size()));
    for (const Json& element : list) {
        std::optional<QString> text = JsonRead::boundedTextForm(element);
        if (!text) {
            throw JsonReadError(
                JsonReadError::Kind::Format,
                QStringLiteral("%1[%2]").arg(QString::fromUtf8(key)).arg(result.size()),
                QStringLiteral("value nested too deeply"));
        }
        result.append(*std::move(text));
    }
    return result;
}

} // namespace

QString typeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::object:
        return QStringLiteral("an object");
    case Json::value_t::array:
        return QStringLiteral("a list");
    case Json::value_t::string:
        return QStringLiteral("text");
    case Json::value_t::boolean:
        return QStringLiteral("a flag");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return QStringLiteral("a whole number");
    case Json::value_t::number_float:
        return QStringLiteral("a fractional number");
    case Json::value_t::binary:
        return QStringLiteral("binary data");
    case Json::value_t::discarded:
        break;
    }
    return QStringLiteral("an unreadable value");
}

const Json* find(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

void requireObject(const Json& json)
{
    if (!json.is_object()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString(),
                            QStringLiteral("expected an object, found %1").arg(typeName(json)));
    }
}

QString strictText(const Json& object, const char* key, const QString& fallback)
{
    return optionalText(object, key).value_or(fallback);
}

QString requiredText(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromUtf8(key),
                            QStringLiteral("required text is missing"));
    }
    if (!value->is_string()) {
        throwType(key, QStringLiteral("text"), *value);
    }
    return textOf(*value);
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throwType(key, QStringLiteral("text"), *value);
    }
    return textOf(*value);
}

std::optional<QString> lenientText(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return textOf(*value);
}

bool strictFlag(const Json& object, const char* key, bool fallback)
{
    return optionalFlag(object, key).value_or(fallback);
}

std::optional<bool> optionalFlag(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        throwType(key, QStringLiteral("a flag"), *value);
    }
    return value->get<bool>();
}

bool lenientFlag(const Json& object, const char* key, bool fallback)
{
    const Json* value = find(object, key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

bool trueOnlyFlag(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

qint64 strictInt(const Json& object, const char* key, qint64 fallback)
{
    return optionalInt(object, key).value_or(fallback);
}

std::optional<qint64> optionalInt(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number_integer()) {
        throwType(key, QStringLiteral("a whole number"), *value);
    }
    if (!fitsInt64(*value)) {
        throwFormat(key, QStringLiteral("whole number out of range"));
    }
    return value->get<qint64>();
}

std::optional<qint64> lenientInt(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value || !value->is_number_integer() || !fitsInt64(*value)) {
        return std::nullopt;
    }
    return value->get<qint64>();
}

bool nestsWithin(const Json& value, int maxDepth)
{
    std::vector<std::pair<const Json*, int>> pending;
    pending.emplace_back(&value, 0);
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured()) {
            continue;
        }
        if (depth + 1 > maxDepth) {
            return false;
        }
        for (const Json& child : *current) {
            if (child.is_structured()) {
                pending.emplace_back(&child, depth + 1);
            }
        }
    }
    return true;
}

void requireWithinDepth(const Json& value, const char* key)
{
    if (!nestsWithin(value)) {
        throwFormat(key, QStringLiteral("value nested too deeply"));
    }
}

std::optional<QString> boundedTextForm(const Json& value)
{
    if (value.is_string()) {
        return textOf(value);
    }
    if (!nestsWithin(value)) {
        return std::nullopt;
    }
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString textForm(const Json& value)
{
    std::optional<QString> text = boundedTextForm(value);
    if (!text) {
        throwFormat("", QStringLiteral("value nested too deeply"));
    }
    return *std::move(text);
}

std::optional<QString> anyAsText(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    std::optional<QString> text = boundedTextForm(*value);
    if (!text) {
        throwFormat(key, QStringLiteral("value nested too deeply"));
    }
    return text;
}

QStringList textFormList(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return {};
    }
    if (!value->is_array()) {
        throwType(key, QStringLiteral("a list"), *value);
    }
    return textFormsOf(*value, key);
}

QStringList lenientTextFormList(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value && value->is_array() ? textFormsOf(*value, key) : QStringList();
}

QStringList textElements(const Json& object, const char* key)
{
    QStringList result;
    const Json* value = find(object, key);
    if (!value || !value->is_array()) {
        return result;
    }
    for (const Json& element : *value) {
        if (element.is_string()) {
            result.append(textOf(element));
        }
    }
    return result;
}

QString titledText(const Json& object, const char* key, const QString& fallback)
{
    const std::optional<QString> text = optionalText(object, key);
    if (!text || text->trimmed().isEmpty()) {
        return fallback;
    }
    return *text;
}

std::optional<double> optionalNumber(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throwType(key, QStringLiteral("a number"), *value);
    }
    return value->get<double>();
}

std::optional<qint64> truncatedNumber(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throwType(key, QStringLiteral("a number"), *value);
    }
    const auto whole = wholeOf(*value, Rounding::towardZero);
    if (!whole) {
        throwFormat(key, QStringLiteral("number out of range"));
    }
    return whole;
}

qint64 roundedNumber(const Json& object, const char* key, qint64 fallback)
{
    const Json* value = find(object, key);
    if (!value || !value->is_number()) {
        return fallback;
    }
    return wholeOf(*value, Rounding::nearest).value_or(fallback);
}

std::optional<qint64> countedNumber(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throwType(key, QStringLiteral("a number"), *value);
    }
    const auto whole = wholeOf(*value, Rounding::nearest);
    if (!whole) {
        throwFormat(key, QStringLiteral("number out of range"));
    }
    return whole;
}

const Json* strictObject(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (value && !value->is_object()) {
        throwType(key, QStringLiteral("an object"), *value);
    }
    return value;
}

const Json* lenientObject(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value && value->is_object() ? value : nullptr;
}

std::shared_ptr<const Json> anyCopy(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return nullptr;
    }
    requireWithinDepth(*value, key);
    return std::make_shared<const Json>(*value);
}

std::shared_ptr<const Json> strictObjectCopy(const Json& object, const char* key)
{
    return strictObject(object, key) ? anyCopy(object, key) : nullptr;
}

std::shared_ptr<const Json> strictListCopy(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (value && !value->is_array()) {
        throwType(key, QStringLiteral("a list"), *value);
    }
    return anyCopy(object, key);
}

std::shared_ptr<const Json> lenientObjectCopy(const Json& object, const char* key)
{
    const Json* value = lenientObject(object, key);
    return value && nestsWithin(*value) ? std::make_shared<const Json>(*value) : nullptr;
}

QStringList textList(const Json& object, const char* key)
{
    QStringList result;
    const Json* value = find(object, key);
    if (!value) {
        return result;
    }
    if (!value->is_array()) {
        throwType(key, QStringLiteral("a list of text"), *value);
    }
    result.reserve(qsizetype(value->size()));
    for (const Json& element : *value) {
        if (!element.is_string()) {
            throw JsonReadError(
                JsonReadError::Kind::Type,
                QStringLiteral("%1[%2]").arg(QString::fromUtf8(key)).arg(result.size()),
                QStringLiteral("expected text, found %1").arg(typeName(element)));
        }
        result.append(textOf(element));
    }
    return result;
}

std::optional<Timestamp> strictTime(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throwType(key, QStringLiteral("text holding a time"), *value);
    }
    auto time = Timestamp::parseIso8601(textOf(*value));
    if (!time) {
        throwFormat(key, QStringLiteral("text is not an ISO-8601 date or date-time"));
    }
    return time;
}

std::optional<Timestamp> lenientTime(const Json& object, const char* key)
{
    const std::optional<QString> text = lenientText(object, key);
    return text ? Timestamp::parseIso8601(*text) : std::nullopt;
}

void readNested(const char* key, const std::function<void()>& read)
{
    try {
        read();
    } catch (const JsonReadError& e) {
        throw e.nestedIn(QString::fromUtf8(key));
    }
}

bool readObjectList(const Json& object, const char* key,
                    const std::function<void(const Json& element)>& read)
{
    const Json* value = find(object, key);
    if (!value) {
        return false;
    }
    if (!value->is_array()) {
        throwType(key, QStringLiteral("a list of objects"), *value);
    }
    qsizetype index = 0;
    for (const Json& element : *value) {
        const QString segment = QStringLiteral("%1[%2]").arg(QString::fromUtf8(key)).arg(index);
        if (!element.is_object()) {
            throw JsonReadError(
                JsonReadError::Kind::Type, segment,
                QStringLiteral("expected an object, found %1").arg(typeName(element)));
        }
        try {
            read(element);
        } catch (const JsonReadError& e) {
            throw e.nestedIn(segment);
        }
        ++index;
    }
    return true;
}

void forEachObject(const Json& object, const char* key,
                   const std::function<void(const Json& element)>& read)
{
    const Json* value = find(object, key);
    if (!value || !value->is_array()) {
        return;
    }
    qsizetype index = 0;
    for (const Json& element : *value) {
        if (element.is_object()) {
            try {
                read(element);
            } catch (const JsonReadError& e) {
                throw e.nestedIn(QStringLiteral("%1[%2]").arg(QString::fromUtf8(key)).arg(index));
            }
        }
        ++index;
    }
}

std::optional<Json> parse(const QByteArray& text)
{
    Json parsed = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<Json> parse(const QString& text)
{
    return parse(text.toUtf8());
}

std::optional<Json> parse(const char* text)
{
    return parse(QByteArray(text));
}

} // namespace JsonRead

namespace JsonWrite {

Json text(const QString& value)
{
    return value.toStdString();
}

Json text(const std::optional<QString>& value)
{
    return value ? text(*value) : Json();
}

Json flag(const std::optional<bool>& value)
{
    return value ? Json(*value) : Json();
}

Json wholeNumber(const std::optional<qint64>& value)
{
    return value ? Json(*value) : Json();
}

Json time(const Timestamp& value)
{
    return text(value.toIso8601());
}

Json time(const std::optional<Timestamp>& value)
{
    return value ? time(*value) : Json();
}

Json textList(const QStringList& values)
{
    auto json = Json::array();
    for (const QString& value : values) {
        json.push_back(text(value));
    }
    return json;
}

Json textList(const std::optional<QStringList>& values)
{
    return values ? textList(*values) : Json();
}

} // namespace JsonWrite

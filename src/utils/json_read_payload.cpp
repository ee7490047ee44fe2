#include "utils/json_read_payload.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace PayloadRead {

namespace {

// 2^63: the first double beyond qint64.
constexpr double kInt64Bound = 9223372036854775808.0;

[[noreturn]] void throwType(const char* key, const QString& expected, const Json& found)
{
    throw JsonReadError(
        JsonReadError::Kind::Type, QString::fromUtf8(key),
        QStringLiteral("expected %1, found %2").arg(expected, JsonRead::typeName(found)));
}

[[noreturn]] void throwOutOfRange(const char* key)
{
    throw JsonReadError(JsonReadError::Kind::Format, QString::fromUtf8(key),
                        QStringLiteral("number out of range"));
}

enum class Rounding { towardZero, nearest };

// Expects a JSON number; nothing when it does not fit in qint64.
std::optional<qint64> wholeOf(const Json& number, Rounding rounding)
{
    if (number.is_number_unsigned()) {
        const auto value = number.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(value);
    }
    if (number.is_number_integer()) {
        return number.get<qint64>();
    }
    const double value = number.get<double>();
    const double whole = rounding == Rounding::nearest ? std::round(value) : std::trunc(value);
    if (!(whole >= -kInt64Bound && whole < kInt64Bound)) {
        return std::nullopt;
    }
    return static_cast<qint64>(whole);
}

} // namespace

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

std::optional<qint64> truncatedNumber(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throwType(key, QStringLiteral("a number"), *value);
    }
    const auto whole = wholeOf(*value, Rounding::towardZero);
    if (!whole) {
        throwOutOfRange(key);
    }
    return whole;
}

qint64 roundedNumber(const Json& object, const char* key, qint64 fallback)
{
    const Json* value = JsonRead::find(object, key);
    if (!value || !value->is_number()) {
        return fallback;
    }
    return wholeOf(*value, Rounding::nearest).value_or(fallback);
}

std::optional<qint64> countedNumber(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throwType(key, QStringLiteral("a number"), *value);
    }
    const auto whole = wholeOf(*value, Rounding::nearest);
    if (!whole) {
        throwOutOfRange(key);
    }
    return whole;
}

QStringList textElements(const Json& object, const char* key)
{
    QStringList result;
    const Json* value = JsonRead::find(object, key);
    if (!value || !value->is_array()) {
        return result;
    }
    for (const Json& element : *value) {
        if (element.is_string()) {
            result.append(QString::fromStdString(element.get_ref<const std::string&>()));
        }
    }
    return result;
}

void forEachObject(const Json& object, const char* key,
                   const std::function<void(const Json& element)>& read)
{
    const Json* value = JsonRead::find(object, key);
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

std::optional<QString> textForm(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get_ref<const std::string&>());
    }
    if (!nestsWithin(value)) {
        return std::nullopt;
    }
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace PayloadRead

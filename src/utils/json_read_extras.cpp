#include "utils/json_read_extras.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace JsonReadExtras {

namespace {

[[noreturn]] void throwType(const char* key, const QString& expected, const Json& found)
{
    throw JsonReadError(
        JsonReadError::Kind::Type, QString::fromUtf8(key),
        QStringLiteral("expected %1, found %2").arg(expected, JsonRead::typeName(found)));
}

QString textForm(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get_ref<const std::string&>());
    }
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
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

std::optional<double> optionalNumber(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throwType(key, QStringLiteral("a number"), *value);
    }
    return value->get<double>();
}

QStringList anyTextList(const Json& object, const char* key)
{
    QStringList result;
    const Json* value = JsonRead::find(object, key);
    if (!value) {
        return result;
    }
    if (!value->is_array()) {
        throwType(key, QStringLiteral("a list"), *value);
    }
    result.reserve(qsizetype(value->size()));
    for (const Json& element : *value) {
        if (!nestsWithin(element)) {
            throw JsonReadError(
                JsonReadError::Kind::Format,
                QStringLiteral("%1[%2]").arg(QString::fromUtf8(key)).arg(result.size()),
                QStringLiteral("value nested too deeply"));
        }
        result.append(textForm(element));
    }
    return result;
}

} // namespace JsonReadExtras

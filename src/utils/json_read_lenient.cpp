#include "utils/json_read_lenient.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace JsonReadLenient {

std::optional<qint64> truncatedNumber(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number_float()) {
        const double number = std::trunc(value->get<double>());
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!std::isfinite(number) || number >= 9223372036854775808.0 ||
            number < -9223372036854775808.0) {
            throw JsonReadError(JsonReadError::Kind::Format, QString::fromUtf8(key),
                                QStringLiteral("number out of range"));
        }
        return static_cast<qint64>(number);
    }
    if (value->is_number()) {
        return JsonRead::optionalInt(object, key);
    }
    throw JsonReadError(JsonReadError::Kind::Type, QString::fromUtf8(key),
                        QStringLiteral("expected a number, found %1")
                            .arg(JsonRead::typeName(*value)));
}

QString titledText(const Json& object, const char* key, const QString& fallback)
{
    const std::optional<QString> text = JsonRead::optionalText(object, key);
    if (!text || text->trimmed().isEmpty()) {
        return fallback;
    }
    return *text;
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
    int index = 0;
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

} // namespace JsonReadLenient

#include "utils/json_read_text_forms.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace JsonRead {

namespace {

QStringList textFormsOf(const Json& list)
{
    QStringList result;
    result.reserve(qsizetype(list.size()));
    for (const Json& element : list) {
        result.append(textForm(element));
    }
    return result;
}

} // namespace

QString textForm(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get_ref<const std::string&>());
    }
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QStringList textFormList(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value) {
        return {};
    }
    if (!value->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromUtf8(key),
                            QStringLiteral("expected a list, found %1").arg(typeName(*value)));
    }
    return textFormsOf(*value);
}

QStringList lenientTextFormList(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value && value->is_array() ? textFormsOf(*value) : QStringList();
}

} // namespace JsonRead

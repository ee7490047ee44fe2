#include "models/json_object.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

const std::shared_ptr<const nlohmann::ordered_json>& emptyObject()
{
    static const auto empty =
        std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::object());
    return empty;
}

} // namespace

JsonObject::JsonObject()
    : m_json(emptyObject())
{
}

JsonObject::JsonObject(const nlohmann::ordered_json& value)
    : m_json(emptyObject())
{
    if (value.is_object()) {
        JsonRead::requireWithinDepth(value, "");
        m_json = std::make_shared<const nlohmann::ordered_json>(value);
    }
}

JsonObject::JsonObject(nlohmann::ordered_json&& value)
    : m_json(emptyObject())
{
    if (value.is_object()) {
        JsonRead::requireWithinDepth(value, "");
        m_json = std::make_shared<const nlohmann::ordered_json>(std::move(value));
    }
}

std::optional<JsonObject> JsonObject::copyOf(const nlohmann::ordered_json& value)
{
    if (!value.is_object()) {
        return std::nullopt;
    }
    return JsonObject(value);
}

std::optional<JsonObject> JsonObject::copyOf(const nlohmann::ordered_json& object, const char* key)
{
    const nlohmann::ordered_json* value = JsonRead::lenientObject(object, key);
    if (!value) {
        return std::nullopt;
    }
    std::optional<JsonObject> result;
    JsonRead::readNested(key, [&] { result.emplace(*value); });
    return result;
}

std::optional<JsonObject> JsonObject::strictCopyOf(const nlohmann::ordered_json& object,
                                                   const char* key)
{
    (void)JsonRead::strictObject(object, key);
    return copyOf(object, key);
}

const nlohmann::ordered_json* JsonObject::find(const char* key) const
{
    return JsonRead::find(*m_json, key);
}

bool JsonObject::isEmpty() const
{
    return m_json->empty();
}

bool operator==(const JsonObject& a, const JsonObject& b)
{
    return a.m_json == b.m_json || *a.m_json == *b.m_json;
}

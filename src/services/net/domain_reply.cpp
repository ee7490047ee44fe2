#include "services/net/domain_reply.h"

#include "utils/json_read.h"

namespace DomainReply {

const Json* dataObject(const Json& body)
{
    if (!body.is_object()) {
        return nullptr;
    }
    const auto it = body.find("data");
    return it != body.end() && it->is_object() ? &*it : nullptr;
}

QList<Json> objectsOf(const Json& list)
{
    QList<Json> objects;
    if (!list.is_array()) {
        return objects;
    }
    for (const Json& entry : list) {
        if (entry.is_object()) {
            objects.append(entry);
        }
    }
    return objects;
}

const Json* plainListIn(const Json& body, const char* secondKey)
{
    if (!body.is_object()) {
        return nullptr;
    }
    const auto data = body.find("data");
    if (data == body.end()) {
        return nullptr;
    }
    if (data->is_array()) {
        return &*data;
    }
    if (!data->is_object()) {
        return nullptr;
    }
    const auto items = data->find("items");
    if (items != data->end()) {
        return &*items;
    }
    if (secondKey) {
        const auto second = data->find(secondKey);
        if (second != data->end()) {
            return &*second;
        }
    }
    return nullptr;
}

QList<Json> plainList(const Json& body, const char* secondKey)
{
    const Json* list = plainListIn(body, secondKey);
    return list ? objectsOf(*list) : QList<Json>();
}

QList<Json> listOrPage(const Json& body)
{
    const Json* data = body.is_object() ? JsonRead::find(body, "data") : nullptr;
    if (!data) {
        return {};
    }
    if (data->is_array()) {
        return objectsOf(*data);
    }
    if (!data->is_object()) {
        return {};
    }
    const Json* items = JsonRead::find(*data, "items");
    if (!items) {
        return {};
    }
    if (!items->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data.items"),
                            QStringLiteral("expected a list, found ") + JsonRead::typeName(*items));
    }
    return objectsOf(*items);
}

bool hasSuccessStatus(const Json& body)
{
    if (!body.is_object()) {
        return false;
    }
    const auto status = body.find("status");
    return status != body.end() && status->is_string() && status->get<std::string>() == "success";
}

bool isSuccess(const Json& body)
{
    if (hasSuccessStatus(body)) {
        return true;
    }
    if (!body.is_object()) {
        return false;
    }
    const auto success = body.find("success");
    return success != body.end() && success->is_boolean() && success->get<bool>();
}

} // namespace DomainReply

#include "models/contact_list_info.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ContactListInfo ContactListInfo::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    ContactListInfo info({
        .id = requiredText(json, "id"),
        .name = requiredText(json, "name"),
    });
    (void)optionalText(json, "description");
    return info;
}

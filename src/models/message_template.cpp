#include "models/message_template.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

MessageTemplate MessageTemplate::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return MessageTemplate({
        .id = anyAsText(json, "id").value_or(QString()),
        .templateName = anyAsText(json, "templateName").value_or(QString()),
    });
}

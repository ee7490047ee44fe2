#include "models/uploaded_by.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

UploadedBy UploadedBy::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return UploadedBy({
        .userId = strictText(json, "userId"),
        .name = optionalText(json, "name"),
        .email = optionalText(json, "email"),
    });
}

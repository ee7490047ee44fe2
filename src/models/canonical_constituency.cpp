#include "models/canonical_constituency.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

CanonicalConstituency CanonicalConstituency::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    CanonicalConstituency constituency;
    constituency.id = JsonRead::anyAsText(json, "id").value_or(QString());
    constituency.name = JsonRead::anyAsText(json, "name").value_or(QString());
    constituency.state = JsonRead::anyAsText(json, "state").value_or(QString());
    constituency.level = JsonRead::anyAsText(json, "level").value_or(QString());
    constituency.district = JsonRead::anyAsText(json, "district");
    if (JsonRead::find(json, "aliases")) {
        constituency.aliases = JsonRead::textFormList(json, "aliases");
    }
    return constituency;
}

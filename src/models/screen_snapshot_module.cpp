#include "models/screen_snapshot_module.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ScreenSnapshotModule ScreenSnapshotModule::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return ScreenSnapshotModule({
        .moduleId = strictText(json, "moduleId"),
        .title = strictText(json, "title"),
        .itemCount = truncatedNumber(json, "itemCount").value_or(0),
        .summary = optionalText(json, "summary"),
        .envelope = JsonObject::copyOf(json, "envelope").value_or(JsonObject()),
    });
}

nlohmann::ordered_json ScreenSnapshotModule::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["moduleId"] = JsonWrite::text(m_f.moduleId);
    json["title"] = JsonWrite::text(m_f.title);
    json["itemCount"] = m_f.itemCount;
    if (m_f.summary) {
        json["summary"] = JsonWrite::text(m_f.summary);
    }
    json["envelope"] = m_f.envelope.json();
    return json;
}

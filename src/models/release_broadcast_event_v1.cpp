#include "models/release_broadcast_event_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json ReleaseBroadcastEventV1::toJson() const
{
    auto json = baseJson();
    json["sagaId"] = JsonWrite::text(m_sagaId);
    json["scope"] = JsonWrite::text(scope());
    return json;
}

#include "models/cancel_broadcast_event_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json CancelBroadcastEventV1::toJson() const
{
    auto json = baseJson();
    json["sagaId"] = JsonWrite::text(m_sagaId);
    return json;
}

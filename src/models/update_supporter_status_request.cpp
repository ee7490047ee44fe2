#include "models/update_supporter_status_request.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json UpdateSupporterStatusRequest::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["status"] = JsonWrite::text(supporterStatusWire(m_status));
    return json;
}

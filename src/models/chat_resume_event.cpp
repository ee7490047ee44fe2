#include "models/chat_resume_event.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json ChatResumeEvent::baseJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["kind"] = JsonWrite::text(wireString(m_kind));
    json["proposalId"] = JsonWrite::text(m_proposalId);
    return json;
}

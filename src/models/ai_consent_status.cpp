#include "models/ai_consent_status.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AiConsentStatus AiConsentStatus::fromJson(const nlohmann::ordered_json& json)
{
    return AiConsentStatus({
        .granted = JsonRead::trueOnlyFlag(json, "granted"),
        .requiresConsent = JsonRead::lenientFlag(json, "requiresConsent", true),
        .version = JsonRead::lenientInt(json, "version"),
        .grantedAt = JsonRead::anyAsText(json, "grantedAt"),
    });
}

nlohmann::ordered_json AiConsentStatus::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["granted"] = m_f.granted;
    json["requiresConsent"] = m_f.requiresConsent;
    json["version"] = JsonWrite::wholeNumber(m_f.version);
    json["grantedAt"] = JsonWrite::text(m_f.grantedAt);
    return json;
}

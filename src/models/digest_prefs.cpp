#include "models/digest_prefs.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

DigestPrefs DigestPrefs::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return DigestPrefs({
        .emailEnabled = strictFlag(json, "emailEnabled", true),
        .morningHour = truncatedNumber(json, "morningHour").value_or(8),
        .middayHour = truncatedNumber(json, "middayHour").value_or(13),
        .eveningHour = truncatedNumber(json, "eveningHour").value_or(19),
    });
}

nlohmann::ordered_json DigestPrefs::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["emailEnabled"] = m_f.emailEnabled;
    json["morningHour"] = m_f.morningHour;
    json["middayHour"] = m_f.middayHour;
    json["eveningHour"] = m_f.eveningHour;
    return json;
}

DigestPrefs DigestPrefs::copyWith(const Changes& changes) const
{
    return DigestPrefs({
        .emailEnabled = changes.emailEnabled.value_or(m_f.emailEnabled),
        .morningHour = changes.morningHour.value_or(m_f.morningHour),
        .middayHour = changes.middayHour.value_or(m_f.middayHour),
        .eveningHour = changes.eveningHour.value_or(m_f.eveningHour),
    });
}

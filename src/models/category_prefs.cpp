#include "models/category_prefs.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

CategoryPrefs CategoryPrefs::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return CategoryPrefs({
        .push = strictFlag(json, "push", true),
        .email = strictFlag(json, "email", false),
        .inApp = strictFlag(json, "inApp", true),
        .minRelevanceScore = truncatedNumber(json, "minRelevanceScore"),
    });
}

nlohmann::ordered_json CategoryPrefs::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["push"] = m_f.push;
    json["email"] = m_f.email;
    json["inApp"] = m_f.inApp;
    if (m_f.minRelevanceScore) {
        json["minRelevanceScore"] = *m_f.minRelevanceScore;
    }
    return json;
}

CategoryPrefs CategoryPrefs::copyWith(const Changes& changes) const
{
    return CategoryPrefs({
        .push = changes.push.value_or(m_f.push),
        .email = changes.email.value_or(m_f.email),
        .inApp = changes.inApp.value_or(m_f.inApp),
        .minRelevanceScore =
            changes.minRelevanceScore ? changes.minRelevanceScore : m_f.minRelevanceScore,
    });
}

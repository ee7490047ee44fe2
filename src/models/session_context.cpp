#include "models/session_context.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

std::shared_ptr<const SessionContext::Memberships> readMemberships(const JsonRead::Json& json)
{
    auto memberships = JsonRead::optionalObjectList<SessionTeamMembership>(json, "teamMemberships");
    if (!memberships) {
        return nullptr;
    }
    return std::make_shared<const SessionContext::Memberships>(std::move(*memberships));
}

// Read only when it is an object; anything else is no consent state, never a failure.
std::optional<AiConsentStatus> readConsent(const JsonRead::Json& json)
{
    if (const JsonRead::Json* consent = JsonRead::lenientObject(json, "aiConsent")) {
        return AiConsentStatus::fromJson(*consent);
    }
    return std::nullopt;
}

} // namespace

SessionContext SessionContext::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return SessionContext({
        .userId = strictText(json, "userId"),
        .hasOwnWorkspace = strictFlag(json, "hasOwnWorkspace", false),
        .ownWorkspace = object<OwnWorkspace>(json, "ownWorkspace"),
        .supporterOf = objectList<SupporterOf>(json, "supporterOf"),
        .teamMemberships = readMemberships(json),
        .isDemoAccount = strictFlag(json, "isDemoAccount", false),
        .personaLayoutId = optionalText(json, "personaLayoutId"),
        .aiConsent = readConsent(json),
    });
}

nlohmann::ordered_json SessionContext::toJson() const
{
    using Json = nlohmann::ordered_json;
    auto json = Json::object();
    json["userId"] = JsonWrite::text(m_f.userId);
    json["hasOwnWorkspace"] = m_f.hasOwnWorkspace;
    json["ownWorkspace"] = m_f.ownWorkspace ? m_f.ownWorkspace->toJson() : Json();
    auto supporters = Json::array();
    for (const SupporterOf& supporter : m_f.supporterOf) {
        supporters.push_back(supporter.toJson());
    }
    json["supporterOf"] = std::move(supporters);
    if (m_f.teamMemberships) {
        auto memberships = Json::array();
        for (const SessionTeamMembership& membership : *m_f.teamMemberships) {
            memberships.push_back(membership.toJson());
        }
        json["teamMemberships"] = std::move(memberships);
    } else {
        json["teamMemberships"] = nullptr;
    }
    json["isDemoAccount"] = m_f.isDemoAccount;
    json["personaLayoutId"] = JsonWrite::text(m_f.personaLayoutId);
    json["aiConsent"] = m_f.aiConsent ? m_f.aiConsent->toJson() : Json();
    return json;
}

SessionContext SessionContext::copyWithAiConsent(const AiConsentStatus& consent) const
{
    Fields f = m_f;
    f.aiConsent = consent;
    return SessionContext(std::move(f));
}

const SessionContext::Memberships& SessionContext::teamMembershipsOrEmpty() const
{
    static const Memberships kNone;
    return m_f.teamMemberships ? *m_f.teamMemberships : kNone;
}

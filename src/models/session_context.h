#pragma once

#include "models/ai_consent_status.h"
#include "models/own_workspace.h"
#include "models/session_team_membership.h"
#include "models/supporter_of.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// The service's account of the signed-in user's place in the system (the data of "/auth/me"):
// the own workspace, the team memberships, the supported operators and the AI consent state.
// Immutable; copies share the membership list.
class SessionContext final {
public:
    using Memberships = QList<SessionTeamMembership>;

    struct Fields {
        QString userId = {};
        bool hasOwnWorkspace = false;
        std::optional<OwnWorkspace> ownWorkspace = {};
        QList<SupporterOf> supporterOf = {};
        // Null when the service sent no list, which every reader treats like an empty list.
        std::shared_ptr<const Memberships> teamMemberships = {};
        bool isDemoAccount = false;
        std::optional<QString> personaLayoutId = {};
        std::optional<AiConsentStatus> aiConsent = {};
    };

    // What {} reads as.
    SessionContext() = default;
    explicit SessionContext(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on a wrong type anywhere inside, memberships and permission flags included; a
    // non-object "aiConsent" reads as absent instead.
    [[nodiscard]] static SessionContext fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // The same context with the consent state replaced; memberships and their permission sets
    // are shared with this one, not copied.
    [[nodiscard]] SessionContext copyWithAiConsent(const AiConsentStatus& consent) const;

    [[nodiscard]] const QString& userId() const { return m_f.userId; }
    [[nodiscard]] bool hasOwnWorkspace() const { return m_f.hasOwnWorkspace; }
    [[nodiscard]] const std::optional<OwnWorkspace>& ownWorkspace() const
    {
        return m_f.ownWorkspace;
    }
    [[nodiscard]] const QList<SupporterOf>& supporterOf() const { return m_f.supporterOf; }
    // Null when absent (distinct from an empty list for writing only).
    [[nodiscard]] const std::shared_ptr<const Memberships>& teamMemberships() const
    {
        return m_f.teamMemberships;
    }
    // The memberships, or an empty list when absent: what readers use.
    [[nodiscard]] const Memberships& teamMembershipsOrEmpty() const;
    [[nodiscard]] bool isDemoAccount() const { return m_f.isDemoAccount; }
    [[nodiscard]] const std::optional<QString>& personaLayoutId() const
    {
        return m_f.personaLayoutId;
    }
    [[nodiscard]] const std::optional<AiConsentStatus>& aiConsent() const { return m_f.aiConsent; }

private:
    Fields m_f;
};

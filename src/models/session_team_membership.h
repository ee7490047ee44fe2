#pragma once

#include "models/team_member_permissions.h"
#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// The signed-in user's membership in one leader's workspace. Identified by leaderId everywhere
// (the stored last leader, the team switcher, the delegation headers). The permission set is
// shared, never copied, between copies of a membership.
class SessionTeamMembership final {
public:
    struct Fields {
        QString operatorId = {};
        QString leaderId = {};
        QString leaderName = {};
        QString leaderEmail = {};
        // As the service sends it ("ADMIN", "MEMBER", "VIEWER", ...).
        QString role = QStringLiteral("MEMBER");
        bool isPrimary = false;
        // Null stands for the all-unset set.
        std::shared_ptr<const TeamMemberPermissions> permissions = {};
        Timestamp joinedAt = {};
        bool leaderIsDemoAccount = false;
        std::optional<QString> leaderPersonaLayoutId = {};
    };

    explicit SessionTeamMembership(Fields fields);

    // An absent "joinedAt" reads as the local time of reading; "operatorId" falls back to
    // "leaderId" when it is absent or empty.
    [[nodiscard]] static SessionTeamMembership fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& operatorId() const { return m_f.operatorId; }
    [[nodiscard]] const QString& leaderId() const { return m_f.leaderId; }
    [[nodiscard]] const QString& leaderName() const { return m_f.leaderName; }
    [[nodiscard]] const QString& leaderEmail() const { return m_f.leaderEmail; }
    [[nodiscard]] const QString& role() const { return m_f.role; }
    [[nodiscard]] bool isPrimary() const { return m_f.isPrimary; }
    [[nodiscard]] const TeamMemberPermissions& permissions() const { return *m_f.permissions; }
    // Never null.
    [[nodiscard]] const std::shared_ptr<const TeamMemberPermissions>& sharedPermissions() const
    {
        return m_f.permissions;
    }
    [[nodiscard]] const Timestamp& joinedAt() const { return m_f.joinedAt; }
    [[nodiscard]] bool leaderIsDemoAccount() const { return m_f.leaderIsDemoAccount; }
    [[nodiscard]] const std::optional<QString>& leaderPersonaLayoutId() const
    {
        return m_f.leaderPersonaLayoutId;
    }

private:
    Fields m_f;
};

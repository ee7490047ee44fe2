#pragma once

// Shared set-up of the side-menu tests: a router that records where it was sent, and a team
// workspace whose permissions the test chooses.

#include "support/await_task.h"
#include "support/scripted_router.h"

#include "models/session_context.h"
#include "models/session_team_membership.h"
#include "models/team_member_permissions.h"
#include "state/team_context_view_model.h"
#include "theme/ui/shell/menu_section_model.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace MenuTestSupport {

using Router = ScriptedRouter;

// The labels of the section titled `title`, in order; empty when no section has that title.
inline QStringList sectionLabels(const QList<MenuSection>& sections, const QString& title)
{
    for (const MenuSection& section : sections) {
        if (section.title == title) {
            QStringList labels;
            for (const MenuItem& item : section.items) {
                labels.append(item.label);
            }
            return labels;
        }
    }
    return {};
}

// Every permission key the menus use.
inline const QStringList& menuPermissionKeys()
{
    static const QStringList keys{
        "task_view",        "calendar_view",     "notes_management",  "files_management",
        "analytics_access", "messaging_view",    "reviews_view",      "ads_view",
        "team_view",        "contacts_view",     "supporters_view",   "leader_support_view",
        "research_view",    "playbook_view",     "memory_view",       "skill_usage",
        "goals_view",       "mandates_view",     "social_media_view", "brand_kit_view",
        "prompts_view",     "content_management"};
    return keys;
}

// A session whose own layout is `ownLayout`, with one membership "L1" granting every menu
// permission but `denied` and carrying `memberLayout`.
inline SessionContext session(const QStringList& denied, std::optional<QString> ownLayout,
                              std::optional<QString> memberLayout)
{
    nlohmann::ordered_json flags = nlohmann::ordered_json::object();
    for (const QString& key : menuPermissionKeys()) {
        flags[key.toStdString()] = !denied.contains(key);
    }
    SessionTeamMembership member(SessionTeamMembership::Fields{
        .leaderId = QStringLiteral("L1"),
        .leaderName = QStringLiteral("Ana"),
        .permissions =
            std::make_shared<const TeamMemberPermissions>(TeamMemberPermissions::fromJson(flags)),
        .leaderPersonaLayoutId = std::move(memberLayout),
    });
    SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
    fields.teamMemberships =
        std::make_shared<const SessionContext::Memberships>(SessionContext::Memberships{member});
    fields.personaLayoutId = std::move(ownLayout);
    return SessionContext(std::move(fields));
}

// Makes the membership of `session` the active workspace of `team`.
inline void actAsMember(TeamContextViewModel& team, const SessionContext& session)
{
    const SessionTeamMembership member = session.teamMemberships()->first();
    TestAwait::awaitTask(team.setCurrentTeam(member.leaderId(), member));
}

} // namespace MenuTestSupport

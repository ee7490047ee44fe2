#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <span>

// The permission flags of a team member in declaration order: field name (also the camelCase
// key) and snake_case key. The snake_case keys are the permission keys of the whole system.
#define KELD_TEAM_MEMBER_PERMISSIONS(X)                                                            \
    X(aiChat, "ai_chat")                                                                           \
    X(contentManagement, "content_management")                                                     \
    X(contentApproval, "content_approval")                                                         \
    X(teamManagement, "team_management")                                                           \
    X(teamView, "team_view")                                                                       \
    X(taskManagement, "task_management")                                                           \
    X(taskView, "task_view")                                                                       \
    X(calendarManagement, "calendar_management")                                                   \
    X(calendarView, "calendar_view")                                                               \
    X(analyticsAccess, "analytics_access")                                                         \
    X(analyticsExport, "analytics_export")                                                         \
    X(analyticsView, "analytics_view")                                                             \
    X(socialMediaManagement, "social_media_management")                                            \
    X(socialMediaView, "social_media_view")                                                        \
    X(socialMediaAccountsManagement, "social_media_accounts_management")                           \
    X(notesManagement, "notes_management")                                                         \
    X(notesView, "notes_view")                                                                     \
    X(filesManagement, "files_management")                                                         \
    X(filesView, "files_view")                                                                     \
    X(supportersManagement, "supporters_management")                                               \
    X(supportersView, "supporters_view")                                                           \
    X(contactsManagement, "contacts_management")                                                   \
    X(contactsView, "contacts_view")                                                               \
    X(contactListsManagement, "contact_lists_management")                                          \
    X(contactListsView, "contact_lists_view")                                                      \
    X(mandatesManagement, "mandates_management")                                                   \
    X(mandatesView, "mandates_view")                                                               \
    X(goalsManagement, "goals_management")                                                         \
    X(goalsView, "goals_view")                                                                     \
    X(competitorsManagement, "competitors_management")                                             \
    X(competitorsView, "competitors_view")                                                         \
    X(profileView, "profile_view")                                                                 \
    X(profileManage, "profile_manage")                                                             \
    X(researchManagement, "research_management")                                                   \
    X(researchView, "research_view")                                                               \
    X(promptsManagement, "prompts_management")                                                     \
    X(promptsView, "prompts_view")                                                                 \
    X(digestView, "digest_view")                                                                   \
    X(messagingView, "messaging_view")                                                             \
    X(messagingManagement, "messaging_management")                                                 \
    X(reviewsView, "reviews_view")                                                                 \
    X(reviewsManage, "reviews_manage")                                                             \
    X(strategiesView, "strategies_view")                                                           \
    X(strategiesManagement, "strategies_management")                                               \
    X(subjectsView, "subjects_view")                                                               \
    X(subjectsManagement, "subjects_management")                                                   \
    X(adsView, "ads_view")                                                                         \
    X(adsManagement, "ads_management")                                                             \
    X(engagementView, "engagement_view")                                                           \
    X(engagementManagement, "engagement_management")                                               \
    X(playbookView, "playbook_view")                                                               \
    X(playbookManagement, "playbook_management")                                                   \
    X(memoryView, "memory_view")                                                                   \
    X(memoryManagement, "memory_management")                                                       \
    X(leadersView, "leaders_view")                                                                 \
    X(leaderSupportView, "leader_support_view")                                                    \
    X(leaderSupportManage, "leader_support_manage")                                                \
    X(brandKitView, "brand_kit_view")                                                              \
    X(brandKitManagement, "brand_kit_management")                                                  \
    X(skillUsage, "skill_usage")                                                                   \
    X(skillManagement, "skill_management")

// The permissions a leader grants a team member in the leader's workspace. Each flag is granted,
// denied or unset; denied and unset both mean "not granted". Immutable.
class TeamMemberPermissions final {
public:
    // Construction by name: TeamMemberPermissions({.aiChat = true, .taskView = false}); a flag
    // not given stays unset.
    struct Flags {
#define KELD_PERMISSION_FIELD(field, snakeKey) std::optional<bool> field = std::nullopt;
        KELD_TEAM_MEMBER_PERMISSIONS(KELD_PERMISSION_FIELD)
#undef KELD_PERMISSION_FIELD
    };

    // Both key forms of one flag and the field that holds it.
    struct KeyForms {
        const char* snakeKey;
        const char* camelKey;
        std::optional<bool> Flags::*field;
    };
    static constexpr int kFlagCount = 61;
    // In declaration order.
    [[nodiscard]] static std::span<const KeyForms, kFlagCount> keyForms();

    // Every flag unset.
    TeamMemberPermissions() = default;
    explicit TeamMemberPermissions(const Flags& flags)
        : m_flags(flags)
    {
    }

    // Per flag the snake_case key wins; when it is absent or null the camelCase key is read.
    // A value other than true, false or null is a type error. Other keys are ignored.
    [[nodiscard]] static TeamMemberPermissions fromJson(const nlohmann::ordered_json& json);
    // All 61 snake_case keys in declaration order, null for an unset flag.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // Yes only when the flag whose snake_case key equals `key` exactly is true. A camelCase key,
    // another case or an unknown key answers no.
    [[nodiscard]] bool hasPermission(const QString& key) const;

    [[nodiscard]] const Flags& flags() const
    {
        return m_flags;
    }

#define KELD_PERMISSION_GETTER(field, snakeKey)                                                    \
    [[nodiscard]] std::optional<bool> field() const                                                \
    {                                                                                              \
        return m_flags.field;                                                                      \
    }
    KELD_TEAM_MEMBER_PERMISSIONS(KELD_PERMISSION_GETTER)
#undef KELD_PERMISSION_GETTER

private:
    Flags m_flags;
};

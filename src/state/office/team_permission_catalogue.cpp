#include "state/office/team_permission_catalogue.h"

#include "utils/json_read.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the catalogue: its group, key, label, the manage key that implies it (null for
// none) and whether the ADMIN, MEMBER and VIEWER presets grant it.
struct CatalogueEntry {
    const char* group;
    const char* key;
    const char* label;
    const char* impliedBy;
    bool admin;
    bool member;
    bool viewer;
};

constexpr std::array<CatalogueEntry, 55> kCatalogue{{
    {"Office", "task_view", "View tasks", "task_management", true, true, true},
    {"Office", "task_management", "Assign and manage tasks", nullptr, true, false, false},
    {"Office", "calendar_view", "View calendar", "calendar_management", true, true, true},
    {"Office", "calendar_management", "Manage calendar events", nullptr, true, false, false},
    {"Office", "notes_view", "View notes", "notes_management", true, true, true},
    {"Office", "notes_management", "Manage notes", nullptr, true, true, false},
    {"Office", "files_view", "View files", "files_management", true, true, true},
    {"Office", "files_management", "Manage files", nullptr, true, true, false},
    {"Team", "team_view", "View the team", "team_management", true, true, true},
    {"Team", "team_management", "Invite and remove team members", nullptr, true, false, false},
    {"Team", "supporters_view", "View supporters", "supporters_management", true, false, false},
    {"Team", "supporters_management", "Manage supporters", nullptr, true, false, false},
    {"Contacts", "contacts_view", "View contacts", "contacts_management", true, true, true},
    {"Contacts", "contacts_management", "Manage contacts", nullptr, true, false, false},
    {"Contacts", "contact_lists_view", "View contact lists", "contact_lists_management", true, true,
     true},
    {"Contacts", "contact_lists_management", "Manage contact lists", nullptr, true, false, false},
    {"Keld", "mandates_view", "View decisions", "mandates_management", true, true, true},
    {"Keld", "mandates_management", "Manage decisions", nullptr, true, false, false},
    {"Keld", "strategies_view", "View strategies", "strategies_management", true, true, true},
    {"Keld", "strategies_management", "Manage strategies", nullptr, true, true, false},
    {"Keld", "goals_view", "View goals", "goals_management", true, true, true},
    {"Keld", "goals_management", "Manage goals", nullptr, true, false, false},
    {"Keld", "subjects_view", "View subjects", "subjects_management", true, true, true},
    {"Keld", "subjects_management", "Manage subjects", nullptr, true, false, false},
    {"Keld", "competitors_view", "View competitors", "competitors_management", true, true, true},
    {"Keld", "competitors_management", "Manage competitors", nullptr, true, false, false},
    {"Updates", "messaging_view", "View messaging setup", "messaging_management", true, true, true},
    {"Updates", "messaging_management", "Manage messaging credentials", nullptr, true, false,
     false},
    {"Updates", "reviews_view", "View reviews", "reviews_manage", true, true, true},
    {"Updates", "reviews_manage", "Approve and edit review replies", nullptr, true, true, false},
    {"Updates", "engagement_view", "View public comments", "engagement_management", true, true,
     true},
    {"Updates", "engagement_management", "Approve and edit comment replies", nullptr, true, true,
     false},
    {"Updates", "ads_view", "View ad campaigns", "ads_management", true, true, true},
    {"Updates", "ads_management", "Manage ads and approve spend", nullptr, true, true, false},
    {"Updates", "social_media_view", "View social data", "social_media_management", true, true,
     true},
    {"Updates", "social_media_management", "Manage social tracking", nullptr, true, false, false},
    {"Updates", "social_media_accounts_management", "Connect and disconnect social accounts",
     nullptr, true, false, false},
    {"Analytics", "analytics_access", "View analytics", nullptr, true, false, false},
    {"Analytics", "analytics_export", "Export analytics reports", nullptr, true, false, false},
    {"Your knowledge", "profile_view", "View your profile", "profile_manage", true, true, true},
    {"Your knowledge", "profile_manage", "Edit your profile", nullptr, true, false, false},
    {"Your knowledge", "research_view", "View research data", "research_management", true, true,
     true},
    {"Your knowledge", "research_management", "Edit research data", nullptr, true, false, false},
    {"Your knowledge", "playbook_view", "View playbooks", "playbook_management", true, true, true},
    {"Your knowledge", "playbook_management", "Edit playbooks", nullptr, true, false, false},
    {"Your knowledge", "memory_view", "View memory", "memory_management", true, true, true},
    {"Your knowledge", "memory_management", "Confirm auto-captured memory", nullptr, true, true,
     false},
    {"Your knowledge", "prompts_view", "View AI prompts", "prompts_management", true, true, true},
    {"Your knowledge", "prompts_management", "Edit AI prompts", nullptr, true, false, false},
    {"AI and content", "ai_chat", "Use AI Chat on your behalf", nullptr, true, true, false},
    {"AI and content", "digest_view", "View digests", nullptr, true, true, true},
    {"AI and content", "content_management", "Create and edit content", nullptr, true, false,
     false},
    {"AI and content", "content_approval", "Approve content", nullptr, true, false, false},
    {"Leader support", "leader_support_view", "View leaders you support", "leader_support_manage",
     true, true, false},
    {"Leader support", "leader_support_manage", "Pledge support on your behalf", nullptr, true,
     false, false},
}};

// The order in which a member's record fills the flags (the service's own order of the keys).
constexpr std::array<const char*, 55> kLoadOrder{
    "ai_chat",
    "content_management",
    "content_approval",
    "team_management",
    "team_view",
    "task_management",
    "task_view",
    "calendar_management",
    "calendar_view",
    "analytics_access",
    "analytics_export",
    "social_media_management",
    "social_media_view",
    "social_media_accounts_management",
    "notes_management",
    "notes_view",
    "files_management",
    "files_view",
    "supporters_management",
    "supporters_view",
    "contacts_management",
    "contacts_view",
    "contact_lists_management",
    "contact_lists_view",
    "mandates_management",
    "mandates_view",
    "goals_management",
    "goals_view",
    "competitors_management",
    "competitors_view",
    "profile_view",
    "profile_manage",
    "research_management",
    "research_view",
    "prompts_management",
    "prompts_view",
    "digest_view",
    "messaging_view",
    "messaging_management",
    "reviews_view",
    "reviews_manage",
    "strategies_view",
    "strategies_management",
    "subjects_view",
    "subjects_management",
    "ads_view",
    "ads_management",
    "engagement_view",
    "engagement_management",
    "playbook_view",
    "playbook_management",
    "memory_view",
    "memory_management",
    "leader_support_view",
    "leader_support_manage",
};

const CatalogueEntry* catalogueEntry(const QString& key)
{
    for (const CatalogueEntry& entry : kCatalogue) {
        if (key == QLatin1String(entry.key)) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

namespace TeamPermissionCatalogue {

const QStringList& editableKeys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const char* key : kLoadOrder) {
            list.append(QString::fromLatin1(key));
        }
        return list;
    }();
    return keys;
}

const QList<Group>& groups()
{
    static const QList<Group> all = [] {
        QList<Group> list;
        for (const CatalogueEntry& entry : kCatalogue) {
            const QString title = QString::fromUtf8(entry.group);
            if (list.isEmpty() || list.last().title != title) {
                list.append({title, {}});
            }
            list.last().rows.append(
                {QString::fromLatin1(entry.key), QString::fromUtf8(entry.label)});
        }
        return list;
    }();
    return all;
}

std::optional<QString> managerOf(const QString& viewKey)
{
    const CatalogueEntry* entry = catalogueEntry(viewKey);
    if (!entry || !entry->impliedBy) {
        return std::nullopt;
    }
    return QString::fromLatin1(entry->impliedBy);
}

std::optional<Flags> preset(const QString& role)
{
    bool CatalogueEntry::*column = nullptr;
    if (role == u"ADMIN"_s) {
        column = &CatalogueEntry::admin;
    } else if (role == u"MEMBER"_s) {
        column = &CatalogueEntry::member;
    } else if (role == u"VIEWER"_s) {
        column = &CatalogueEntry::viewer;
    } else {
        return std::nullopt;
    }
    Flags flags;
    for (const CatalogueEntry& entry : kCatalogue) {
        flags.insert(QString::fromLatin1(entry.key), entry.*column);
    }
    return flags;
}

Flags fromRecord(const nlohmann::ordered_json* permissions)
{
    if (permissions && !permissions->is_object()) {
        throw JsonReadError(JsonReadError::Kind::Type, u"permissions"_s, u"not an object"_s);
    }
    Flags flags;
    for (const QString& key : editableKeys()) {
        const nlohmann::ordered_json* value =
            permissions ? JsonRead::find(*permissions, key.toLatin1().constData()) : nullptr;
        flags.insert(key, value && value->is_boolean() && value->get<bool>());
    }
    return flags;
}

Flags toggled(Flags flags, const QString& key, bool on)
{
    if (!catalogueEntry(key)) {
        return flags;
    }
    flags.insert(key, on);
    if (on) {
        for (const CatalogueEntry& entry : kCatalogue) {
            if (entry.impliedBy && key == QLatin1String(entry.impliedBy)) {
                flags.insert(QString::fromLatin1(entry.key), true);
            }
        }
    } else if (const std::optional<QString> manager = managerOf(key)) {
        flags.insert(*manager, false);
    }
    return flags;
}

bool isImplied(const Flags& flags, const QString& key)
{
    const std::optional<QString> manager = managerOf(key);
    return manager && flags.value(*manager, false);
}

int grantedCount(const Flags& flags)
{
    int count = 0;
    for (const CatalogueEntry& entry : kCatalogue) {
        if (flags.value(QString::fromLatin1(entry.key), false)) {
            ++count;
        }
    }
    return count;
}

QString grantedText(const Flags& flags)
{
    return QString::number(grantedCount(flags)) + u" of "_s +
           QString::number(qsizetype(kCatalogue.size())) + u" granted"_s;
}

QString roleLabel(const QString& role)
{
    if (role == u"ADMIN"_s) {
        return u"Admin"_s;
    }
    if (role == u"MEMBER"_s) {
        return u"Member"_s;
    }
    if (role == u"VIEWER"_s) {
        return u"Viewer"_s;
    }
    return role;
}

QString roleDescription(const QString& role)
{
    if (role == u"ADMIN"_s) {
        return u"Full access — can manage everything on your behalf."_s;
    }
    if (role == u"MEMBER"_s) {
        return u"Day-to-day access — can see and act on most things."_s;
    }
    if (role == u"VIEWER"_s) {
        return u"Read-only — can see what is happening, cannot change it."_s;
    }
    return {};
}

QString initialsFor(const QString& name)
{
    const QStringList words = name.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return u"?"_s;
    }
    QString initials = words.at(0).left(1);
    if (words.size() > 1) {
        initials += words.at(1).left(1);
    }
    return initials.toUpper();
}

} // namespace TeamPermissionCatalogue

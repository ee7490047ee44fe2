#include "state/office/team_member_rules.h"

#include "utils/json_read.h"

#include <QDateTime>
#include <QLocale>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

using MemberJson = nlohmann::ordered_json;

constexpr std::array<std::pair<const char*, const char*>, 33> kMemberCategories{{
    {"content_management", "Content"},
    {"content_approval", "Content"},
    {"team_management", "Team"},
    {"team_view", "Team"},
    {"task_management", "Tasks"},
    {"task_view", "Tasks"},
    {"calendar_management", "Calendar"},
    {"calendar_view", "Calendar"},
    {"analytics_view", "Analytics"},
    {"analytics_export", "Analytics"},
    {"analytics_access", "Analytics"},
    {"social_media_management", "Social Media"},
    {"social_media_view", "Social Media"},
    {"notes_management", "Notes & Files"},
    {"notes_view", "Notes & Files"},
    {"files_management", "Notes & Files"},
    {"files_view", "Notes & Files"},
    {"ai_chat", "AI"},
    {"contacts_management", "Contacts"},
    {"contacts_view", "Contacts"},
    {"contact_lists_view", "Contacts"},
    {"supporters_view", "Supporters"},
    {"digest_view", "Digests"},
    {"leaders_view", "Leaders"},
    {"leader_support_view", "Leaders"},
    {"leader_support_manage", "Leaders"},
    {"mandates_management", "Decisions"},
    {"mandates_view", "Decisions"},
    {"prompts_management", "Prompts"},
    {"prompts_view", "Prompts"},
    {"research_management", "Research"},
    {"research_view", "Research"},
    {"messaging_view", "Messaging"},
}};

QString memberCount(const MemberJson* summary, const char* key)
{
    const MemberJson* value = summary ? JsonRead::find(*summary, key) : nullptr;
    if (!value || !value->is_number()) {
        return u"0"_s;
    }
    return JsonRead::textForm(*value);
}

} // namespace

namespace TeamMemberRules {

QString categoryOf(const QString& key)
{
    for (const auto& [permission, category] : kMemberCategories) {
        if (key == QLatin1String(permission)) {
            return QString::fromLatin1(category);
        }
    }
    return u"Other"_s;
}

std::optional<QList<Category>> detailCategories(const JsonObject& details)
{
    const MemberJson* permissions = details.find("permissions");
    if (!permissions) {
        return std::nullopt;
    }
    QList<Category> categories;
    if (permissions->is_object()) {
        for (auto it = permissions->begin(); it != permissions->end(); ++it) {
            if (!it.value().is_boolean()) {
                continue;
            }
            const QString key = QString::fromStdString(it.key());
            const QString name = categoryOf(key);
            auto found = std::find_if(categories.begin(), categories.end(),
                                      [&name](const Category& c) { return c.name == name; });
            if (found == categories.end()) {
                categories.append({name, {}});
                found = categories.end() - 1;
            }
            found->permissions.append({key, it.value().get<bool>()});
        }
    }
    if (categories.isEmpty()) {
        return std::nullopt;
    }
    return categories;
}

TaskSummary taskSummary(const JsonObject& details)
{
    const MemberJson* summary = details.find("tasksByStatus");
    if (summary && !summary->is_object()) {
        summary = nullptr;
    }
    return {memberCount(summary, "total"), memberCount(summary, "pending"),
            memberCount(summary, "inProgress"), memberCount(summary, "completed")};
}

std::optional<QString> joinedText(const JsonObject& details)
{
    const MemberJson* joined = details.find("joinedAt");
    if (!joined || !joined->is_string()) {
        return std::nullopt;
    }
    const QDateTime when = QDateTime::fromString(QString::fromStdString(joined->get<std::string>()),
                                                 Qt::ISODateWithMs);
    if (!when.isValid()) {
        return std::nullopt;
    }
    return u"Joined "_s + QLocale::c().toString(when.toLocalTime().date(), u"MMM yyyy"_s);
}

JsonObject serialize(const QString& userId, const JsonObject& details)
{
    MemberJson envelope = MemberJson::object();
    envelope["id"] = userId.toStdString();
    for (const char* key : {"name", "role", "status", "email"}) {
        if (const MemberJson* value = details.find(key)) {
            envelope[key] = *value;
        }
    }
    return JsonObject(std::move(envelope));
}

bool mayChange(bool teamMember, bool mayManageTeam, const std::optional<QString>& selfUserId,
               const QString& userId)
{
    if (selfUserId && *selfUserId == userId) {
        return false;
    }
    return !teamMember || mayManageTeam;
}

} // namespace TeamMemberRules

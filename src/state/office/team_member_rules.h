#pragma once

#include "models/json_object.h"

#include <QList>
#include <QString>

#include <optional>

// What the member pages read of a member's record (the details the service returns for one
// user id), and who may change a member.
namespace TeamMemberRules {

struct Permission {
    QString key;
    bool granted = false;
};

// The permissions of one category of the detail page, in the order their keys were met.
struct Category {
    QString name;
    QList<Permission> permissions;
};

// The four task counts as the service sent them ("0" for a missing one).
struct TaskSummary {
    QString total;
    QString pending;
    QString inProgress;
    QString completed;
};

// The category a permission key is shown under; "Other" for a key outside the table.
[[nodiscard]] QString categoryOf(const QString& key);
// The detail page's permissions grouped by category, a category placed where its first key was
// met. Only entries whose value is exactly true or false count; none when "permissions" is
// absent or no entry is left (a value that is no object counts as empty).
[[nodiscard]] std::optional<QList<Category>> detailCategories(const JsonObject& details);
[[nodiscard]] TaskSummary taskSummary(const JsonObject& details);
// "Joined " and the month and year of "joinedAt" ("Joined Mar 2024"); none when it does not
// parse.
[[nodiscard]] std::optional<QString> joinedText(const JsonObject& details);
// The screen context's envelope of a member: "id", then "name", "role", "status" and "email"
// when present and not null.
[[nodiscard]] JsonObject serialize(const QString& userId, const JsonObject& details);

// Whether the user may edit or remove the member of `userId`: outside a team workspace
// (`teamMember` false) or with "team_management" (`mayManageTeam`), and never their own record.
[[nodiscard]] bool mayChange(bool teamMember, bool mayManageTeam,
                             const std::optional<QString>& selfUserId, const QString& userId);

} // namespace TeamMemberRules

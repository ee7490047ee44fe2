#pragma once

#include "models/json_object.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "models/team_member.h"
#include "models/user.h"

#include <QList>
#include <QMap>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The client of the members of the user's team, addressed by their user id. Keeps no state of
// its own; the raw member list is kept in DataCache. No operation throws: each failure is logged
// ("[TeamService] ...") and gives the operation's neutral result.
class TeamService final {
public:
    static constexpr const char* kMembersCacheKey = "team_members_raw";
    static constexpr qint64 kMembersTtlSeconds = 300;

    // GET "/teams/members" through the cache (300 s): each member object as a User (id from
    // "userId"). None on any failure, a member field of the wrong type included.
    [[nodiscard]] static QCoro::Task<std::optional<QList<User>>> getTeamMembersAsUsers();
    // GET "/teams/members" with "page" and "limit"; the empty page (no pages) on any failure.
    [[nodiscard]] static QCoro::Task<PaginatedResponse<TeamMember>>
    getTeamMembers(PaginationParams request);
    // The same request for a screen that tells a failed read from an empty team: a failure, or a
    // reply that is no success envelope, is logged and reaches the caller.
    [[nodiscard]] static QCoro::Task<PaginatedResponse<TeamMember>>
    readTeamMembers(PaginationParams request);
    // GET "/teams/members/" + id; the reply's "data" object (keys such as "name", "firstName",
    // "email", "role") when its "status" is "success", else none. A failure is logged
    // ("[TeamService] Failed to fetch team member details: <error>") and gives none.
    [[nodiscard]] static QCoro::Task<std::optional<JsonObject>>
    getTeamMemberDetails(QString memberId);
    // PATCH "/teams/members/" + id with "role" (null when none) and "introduction" when given;
    // true exactly when the reply's "status" is "success".
    [[nodiscard]] static QCoro::Task<bool> updateMemberProfile(QString memberId,
                                                               std::optional<QString> introduction,
                                                               std::optional<QString> role);
    // PATCH "/teams/members/" + id + "/permissions" with {"permissions": {name: flag}}.
    [[nodiscard]] static QCoro::Task<bool> updateMemberPermissions(QString memberId,
                                                                   QMap<QString, bool> permissions);
    // DELETE "/teams/members/" + id; true for any 2xx reply, whatever its body.
    [[nodiscard]] static QCoro::Task<bool> removeTeamMember(QString memberId);
};

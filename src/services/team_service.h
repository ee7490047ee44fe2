#pragma once

#include "models/json_object.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The client of the members of the user's team. Keeps no state; talks to the API host through
// the shared DioClient.
class TeamService final {
public:
    // GET "/teams/members/" + id; the reply's "data" object (keys such as "name", "firstName",
    // "email", "role") when its "status" is "success", else none. A failure is logged
    // ("[TeamService] Failed to fetch team member details: <error>") and gives none.
    [[nodiscard]] QCoro::Task<std::optional<JsonObject>> getTeamMemberDetails(QString memberId) const;
};

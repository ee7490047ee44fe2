#include "models/team_invite.h"

#include "utils/json_read.h"

#include <algorithm>

using Json = nlohmann::ordered_json;

QString teamInviteRoleLabel(TeamInviteRole role)
{
    switch (role) {
    case TeamInviteRole::admin:
        return QStringLiteral("Admin");
    case TeamInviteRole::viewer:
        return QStringLiteral("Viewer");
    case TeamInviteRole::editor:
        break;
    }
    return QStringLiteral("Editor");
}

QString teamInviteRoleWire(TeamInviteRole role)
{
    return teamInviteRoleLabel(role).toUpper();
}

Json TeamInvite::toJson() const
{
    Json modules = Json::array();
    for (const QString& id : moduleIds) {
        modules.push_back(id.toStdString());
    }
    return Json{{"email", email.toStdString()},
                {"role", teamInviteRoleWire(role).toStdString()},
                {"moduleIds", std::move(modules)}};
}

namespace {

// A list under key, or null when absent; a present value that is not a list is a type error.
const Json* teamInviteList(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (value && !value->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromLatin1(key),
                            QStringLiteral("expected a list"));
    }
    return value;
}

} // namespace

TeamInvitesSaveResult TeamInvitesSaveResult::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    TeamInvitesSaveResult result;
    if (const Json* invites = JsonRead::strictObject(json, "teamInvites")) {
        if (const Json* list = teamInviteList(*invites, "invites")) {
            result.storedInvites = static_cast<qint64>(list->size());
        }
    }
    if (const Json* dispatch = JsonRead::strictObject(json, "dispatch")) {
        result.sent = JsonRead::optionalInt(*dispatch, "sent");
        result.failed = JsonRead::optionalInt(*dispatch, "failed");
        if (const Json* failures = teamInviteList(*dispatch, "failures")) {
            for (const Json& entry : *failures) {
                if (!entry.is_object()) {
                    continue;
                }
                result.failures.append({JsonRead::optionalText(entry, "email"),
                                        JsonRead::optionalText(entry, "reason")});
            }
        }
    }
    return result;
}

qint64 TeamInvitesSaveResult::undelivered() const
{
    return std::max<qint64>(failed.value_or(0), failures.size());
}

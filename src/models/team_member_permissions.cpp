#include "models/team_member_permissions.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

#define KELD_PERMISSION_COUNT(field, snakeKey) +1
constexpr int kListedFlags = 0 KELD_TEAM_MEMBER_PERMISSIONS(KELD_PERMISSION_COUNT);
#undef KELD_PERMISSION_COUNT
static_assert(kListedFlags == TeamMemberPermissions::kFlagCount);

constexpr std::array<TeamMemberPermissions::KeyForms, TeamMemberPermissions::kFlagCount> kKeyForms{{
#define KELD_PERMISSION_KEYS(field, snakeKey)                                                      \
    {snakeKey, #field, &TeamMemberPermissions::Flags::field},
    KELD_TEAM_MEMBER_PERMISSIONS(KELD_PERMISSION_KEYS)
#undef KELD_PERMISSION_KEYS
}};

} // namespace

std::span<const TeamMemberPermissions::KeyForms, TeamMemberPermissions::kFlagCount>
TeamMemberPermissions::keyForms()
{
    return kKeyForms;
}

TeamMemberPermissions TeamMemberPermissions::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    Flags flags;
    for (const KeyForms& forms : kKeyForms) {
        const char* key = JsonRead::find(json, forms.snakeKey) ? forms.snakeKey : forms.camelKey;
        flags.*forms.field = JsonRead::optionalFlag(json, key);
    }
    return TeamMemberPermissions(flags);
}

nlohmann::ordered_json TeamMemberPermissions::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    for (const KeyForms& forms : kKeyForms) {
        const std::optional<bool>& flag = m_flags.*forms.field;
        json[forms.snakeKey] = flag ? nlohmann::ordered_json(*flag) : nlohmann::ordered_json();
    }
    return json;
}

bool TeamMemberPermissions::hasPermission(const QString& key) const
{
    for (const KeyForms& forms : kKeyForms) {
        if (key == QLatin1String(forms.snakeKey)) {
            return (m_flags.*forms.field).value_or(false);
        }
    }
    return false;
}

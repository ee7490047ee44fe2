#include "models/project_member.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ProjectMember ProjectMember::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    // Read for its type only; not kept.
    (void)optionalText(json, "memberId");
    return ProjectMember({
        .memberKind = optionalText(json, "memberKind").value_or(QString()),
        .memberName = optionalText(json, "memberName").value_or(QStringLiteral("Unnamed")),
        .role = optionalText(json, "role"),
    });
}

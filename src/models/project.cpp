#include "models/project.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ProjectStatus ProjectStatusX::fromWire(const std::optional<QString>& text)
{
    const QString lower = text.value_or(QString()).toLower();
    if (lower == u"active") {
        return ProjectStatus::active;
    }
    if (lower == u"done") {
        return ProjectStatus::done;
    }
    if (lower == u"abandoned") {
        return ProjectStatus::abandoned;
    }
    return ProjectStatus::unknown;
}

QString projectStatusName(ProjectStatus status)
{
    switch (status) {
    case ProjectStatus::active:
        return QStringLiteral("ProjectStatus.active");
    case ProjectStatus::done:
        return QStringLiteral("ProjectStatus.done");
    case ProjectStatus::abandoned:
        return QStringLiteral("ProjectStatus.abandoned");
    case ProjectStatus::unknown:
        break;
    }
    return QStringLiteral("ProjectStatus.unknown");
}

Project Project::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    // Read for their types only; not kept.
    (void)optionalText(json, "manuscriptFileName");

    std::optional<ProjectMemberCounts> counts;
    if (const Json* value = lenientObject(json, "memberCounts")) {
        readNested("memberCounts", [&] { counts.emplace(ProjectMemberCounts::fromJson(*value)); });
    }
    return Project({
        .id = anyAsText(json, "id").value_or(QString()),
        .name = JsonRead::titledText(json, "name", QStringLiteral("Untitled project")),
        .status = ProjectStatusX::fromWire(optionalText(json, "status")),
        .brief = optionalText(json, "brief"),
        .targetDate = optionalText(json, "targetDate"),
        .memberCounts = counts,
        .hasManuscript = trueOnlyFlag(json, "hasManuscript"),
        .manuscriptFileUploadId = optionalText(json, "manuscriptFileUploadId"),
    });
}

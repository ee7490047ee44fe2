#include "models/project_context.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ProjectContext ProjectContext::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    QList<ProjectContextFile> files;
    JsonRead::forEachObject(json, "files", [&](const nlohmann::ordered_json& element) {
        files.append(ProjectContextFile::fromJson(element));
    });
    return ProjectContext({
        .files = std::move(files),
        .summary = JsonRead::optionalText(json, "summary"),
    });
}

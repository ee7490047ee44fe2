#include "models/project_context_file.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ProjectContextFile ProjectContextFile::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    (void)optionalText(json, "url");
    (void)optionalText(json, "mimeType");
    (void)JsonRead::truncatedNumber(json, "sizeBytes");
    return ProjectContextFile(optionalText(json, "name").value_or(QStringLiteral("Unnamed file")));
}

#include "models/playbook_import_result.h"

#include <nlohmann/json.hpp>

PlaybookImportResult PlaybookImportResult::fromJson(const nlohmann::ordered_json& /*json*/)
{
    return {};
}

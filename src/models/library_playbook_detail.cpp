#include "models/library_playbook_detail.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

LibraryPlaybookDetail LibraryPlaybookDetail::fromJson(const nlohmann::ordered_json& json)
{
    return {JsonRead::anyAsText(json, "title").value_or(QString()),
            JsonRead::anyAsText(json, "content").value_or(QString())};
}

#pragma once

#include <nlohmann/json_fwd.hpp>

// The service's answer to importing a library playbook. It keeps nothing: that it was read tells
// the caller the import succeeded.
class PlaybookImportResult final {
public:
    // Never fails; "noteId" and "created" are not kept.
    [[nodiscard]] static PlaybookImportResult fromJson(const nlohmann::ordered_json& json);
};

#pragma once

#include <nlohmann/json_fwd.hpp>

// The answer to an import from the library. It holds nothing: a successful reading is all the
// importing service needs.
class CheckinImportResult final {
public:
    // Fails only for a value that is not an object.
    [[nodiscard]] static CheckinImportResult fromJson(const nlohmann::ordered_json& json);
};

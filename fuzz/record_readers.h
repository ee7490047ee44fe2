#pragma once

#include <nlohmann/json.hpp>

#include <vector>

// Every public record reader of the models (the list is written at build time from the model
// headers), so that one fuzz target reaches each of them.
namespace FuzzReaders {

struct Reader {
    const char* name;
    void (*read)(const nlohmann::ordered_json& json);
};

[[nodiscard]] const std::vector<Reader>& all();

// Hands the value to every reader, then each member or element of it (fixtures often wrap a
// record in an envelope). A reader may refuse the value with JsonReadError, the only failure
// the readers promise; anything else escaping one is a fault and aborts the run.
void readEverywhere(const nlohmann::ordered_json& json);

} // namespace FuzzReaders

// Any JSON (the seeds are the record fixtures) handed to every record reader of the models.

#include "fuzz_support.h"
#include "record_readers.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto json = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (json.is_discarded() || !JsonRead::nestsWithin(json)) {
        // Values nested past the limit are refused before any reader, as the callers do.
        return 0;
    }
    FuzzReaders::readEverywhere(json);
    return 0;
}

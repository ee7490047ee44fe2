#include "models/memory_section.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

MemorySection MemorySection::fromJson(const nlohmann::ordered_json& json)
{
    QList<MemoryNote> items;
    JsonRead::forEachObject(json, "items", [&](const JsonRead::Json& item) {
        items.append(MemoryNote::fromJson(item));
    });
    return MemorySection(std::move(items));
}

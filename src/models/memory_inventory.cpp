#include "models/memory_inventory.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

MemorySection sectionOf(const JsonRead::Json& data, const char* key)
{
    const JsonRead::Json* section = JsonRead::lenientObject(data, key);
    if (!section) {
        return MemorySection();
    }
    MemorySection result;
    JsonRead::readNested(key, [&] { result = MemorySection::fromJson(*section); });
    return result;
}

} // namespace

MemoryInventory::MemoryInventory()
    : m_f(Fields{})
{
}

MemoryInventory MemoryInventory::fromJson(const nlohmann::ordered_json& data)
{
    return MemoryInventory(Fields{
        .playbook = sectionOf(data, "playbook"),
        .dailyBriefs = sectionOf(data, "dailyBriefs"),
        .topicBriefs = sectionOf(data, "topicBriefs"),
        .pendingReview = sectionOf(data, "pendingReview"),
    });
}

bool MemoryInventory::isEmpty() const
{
    return m_f.playbook.isEmpty() && m_f.dailyBriefs.isEmpty() && m_f.topicBriefs.isEmpty() &&
           m_f.pendingReview.isEmpty();
}

#pragma once

#include "models/memory_section.h"

#include <nlohmann/json_fwd.hpp>

// What the assistant remembers, in four sections.
class MemoryInventory final {
public:
    struct Fields {
        MemorySection playbook{};
        MemorySection dailyBriefs{};
        MemorySection topicBriefs{};
        MemorySection pendingReview{};
    };

    // No content: every field at its default.
    MemoryInventory();
    explicit MemoryInventory(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Reads the "data" object of the inventory reply: each section from the key of its name; a
    // missing section, or one that is not an object, has no items.
    [[nodiscard]] static MemoryInventory fromJson(const nlohmann::ordered_json& data);

    [[nodiscard]] const MemorySection& playbook() const { return m_f.playbook; }
    [[nodiscard]] const MemorySection& dailyBriefs() const { return m_f.dailyBriefs; }
    [[nodiscard]] const MemorySection& topicBriefs() const { return m_f.topicBriefs; }
    [[nodiscard]] const MemorySection& pendingReview() const { return m_f.pendingReview; }
    // True when no section has an item.
    [[nodiscard]] bool isEmpty() const;

private:
    Fields m_f;
};

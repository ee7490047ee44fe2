#pragma once

#include "models/memory_note.h"

#include <QList>

#include <nlohmann/json_fwd.hpp>

// One section of the memory inventory: its notes in reply order.
class MemorySection final {
public:
    explicit MemorySection(QList<MemoryNote> items = {})
        : m_items(std::move(items))
    {
    }

    // A value that is not an object, or "items" that is not a list, gives no items; elements
    // that are not objects are passed over. "total" is not kept.
    [[nodiscard]] static MemorySection fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QList<MemoryNote>& items() const { return m_items; }
    [[nodiscard]] bool isEmpty() const { return m_items.isEmpty(); }

private:
    QList<MemoryNote> m_items;
};

#include "utils/task_tag_color.h"

#include <cstdint>

std::size_t taskTagColorIndex(const QString& tag)
{
    if (tag.isEmpty()) {
        return 0;
    }
    std::uint32_t hash = 0x811C9DC5u;
    for (const QChar unit : tag) {
        // The whole code unit, not its bytes.
        hash ^= std::uint32_t(unit.unicode());
        hash *= 0x01000193u;
    }
    return hash % kTaskTagColorCount;
}

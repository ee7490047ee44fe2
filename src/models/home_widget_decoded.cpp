#include "models/home_widget_decoded.h"

#include "models/home_widget.h"

#include <QHash>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

struct HomeWidgetDecodedEntry {
    // The metadata the entry was decoded from; once it has gone, its address may hold another.
    std::weak_ptr<const nlohmann::ordered_json> source;
    std::shared_ptr<HomeWidgetDecoded> decoded;
};

struct HomeWidgetDecodedTable {
    std::mutex mutex;
    QHash<const void*, HomeWidgetDecodedEntry> entries;
    // Entries whose metadata has gone are dropped once the table has doubled since the last
    // sweep, so it stays within twice the metadata alive.
    qsizetype sweepAt = 256;
};

HomeWidgetDecodedTable& homeWidgetDecodedTable()
{
    static HomeWidgetDecodedTable table;
    return table;
}

} // namespace

std::shared_ptr<HomeWidgetDecoded> decodedOf(const HomeWidget& card)
{
    const std::shared_ptr<const nlohmann::ordered_json>& metadata = card.fields().metadata;
    if (!metadata) {
        return nullptr;
    }
    HomeWidgetDecodedTable& table = homeWidgetDecodedTable();
    const std::lock_guard lock(table.mutex);
    HomeWidgetDecodedEntry& entry = table.entries[metadata.get()];
    if (entry.decoded && entry.source.lock() == metadata) {
        return entry.decoded;
    }
    entry.source = metadata;
    entry.decoded = std::make_shared<HomeWidgetDecoded>();
    std::shared_ptr<HomeWidgetDecoded> decoded = entry.decoded;
    if (table.entries.size() >= table.sweepAt) {
        table.entries.removeIf([](const auto& it) { return it.value().source.expired(); });
        table.sweepAt = std::max<qsizetype>(256, 2 * table.entries.size());
    }
    return decoded;
}

#include "models/home_widget_preview.h"

#include "models/home_widget.h"
#include "models/home_widget_decoded.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>

using Json = nlohmann::ordered_json;

namespace {

enum class MetadataKind { text, number, list, map, flag };

struct MetadataKey {
    const char* key;
    MetadataKind kind;
};

constexpr std::array<MetadataKey, 19> kMetadataKeys{{
    {"shapeId", MetadataKind::text},
    {"module", MetadataKind::text},
    {"area", MetadataKind::text},
    {"previewItems", MetadataKind::list},
    {"previewRemainder", MetadataKind::number},
    {"pendingMemoryCaptures", MetadataKind::list},
    {"pendingMemoryCapturesCount", MetadataKind::number},
    {"trackingHealth", MetadataKind::list},
    {"trackingHealthCount", MetadataKind::number},
    {"supportedSizes", MetadataKind::list},
    {"previewVisual", MetadataKind::map},
    {"suggestedActions", MetadataKind::list},
    {"actionQueue", MetadataKind::map},
    {"playbar", MetadataKind::map},
    {"analysis", MetadataKind::map},
    {"widgetInstance", MetadataKind::map},
    {"subject", MetadataKind::map},
    {"supportsResync", MetadataKind::flag},
    {"drillTarget", MetadataKind::map},
}};

bool metadataValueFits(const Json& value, MetadataKind kind)
{
    switch (kind) {
    case MetadataKind::text:
        return value.is_string();
    case MetadataKind::number:
        return value.is_number();
    case MetadataKind::list:
        return value.is_array();
    case MetadataKind::map:
        return value.is_object();
    case MetadataKind::flag:
        return value.is_boolean();
    }
    return false;
}

} // namespace

std::shared_ptr<const Json> buildWidgetMetadata(const Json* moduleData)
{
    if (!moduleData || !moduleData->is_object()) {
        return nullptr;
    }
    Json metadata = Json::object();
    for (const MetadataKey& entry : kMetadataKeys) {
        const auto it = moduleData->find(entry.key);
        if (it != moduleData->end() && metadataValueFits(*it, entry.kind)) {
            metadata[entry.key] = *it;
        }
    }
    if (metadata.empty()) {
        return nullptr;
    }
    return std::make_shared<const Json>(std::move(metadata));
}

namespace HomeWidgetPreview {

QList<HomeWidgetPreviewItem> rowsUnder(const Json& metadata, const char* key)
{
    QList<HomeWidgetPreviewItem> items;
    if (!metadata.is_object()) {
        return items;
    }
    const auto it = metadata.find(key);
    if (it == metadata.end() || !it->is_array()) {
        return items;
    }
    for (const auto& element : *it) {
        if (element.is_object()) {
            items.append(HomeWidgetPreviewItem::fromJson(element));
        }
    }
    return items;
}

QList<HomeWidgetPreviewItem> previewItems(const HomeWidget& card)
{
    const std::shared_ptr<HomeWidgetDecoded> decoded = decodedOf(card);
    if (!decoded) {
        return previewItems(card.metadata());
    }
    std::call_once(decoded->previewItemsOnce,
                   [&] { decoded->previewItems = previewItems(card.metadata()); });
    return decoded->previewItems;
}

QList<HomeWidgetPreviewItem> previewItems(const Json& metadata)
{
    return rowsUnder(metadata, "previewItems");
}

QList<HomeWidgetPreviewItem> trackingHealth(const HomeWidget& card)
{
    return rowsUnder(card.metadata(), "trackingHealth");
}

QList<HomeWidgetPreviewItem> pendingMemoryCaptures(const HomeWidget& card)
{
    return rowsUnder(card.metadata(), "pendingMemoryCaptures");
}

qint64 previewRemainder(const HomeWidget& card)
{
    return previewRemainder(card.metadata());
}

qint64 previewRemainder(const Json& metadata)
{
    if (!metadata.is_object()) {
        return 0;
    }
    const auto it = metadata.find("previewRemainder");
    if (it == metadata.end()) {
        return 0;
    }
    if (it->is_number_integer()) {
        return it->is_number_unsigned()
                   ? qint64(std::min<std::uint64_t>(it->get<std::uint64_t>(),
                                                    std::numeric_limits<qint64>::max()))
                   : it->get<qint64>();
    }
    if (it->is_number_float()) {
        const double value = std::trunc(it->get<double>());
        if (!std::isfinite(value) || std::abs(value) >= 9.2e18) {
            return 0;
        }
        return qint64(value);
    }
    return 0;
}

} // namespace HomeWidgetPreview

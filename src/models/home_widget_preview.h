#pragma once

#include "models/home_widget_preview_item.h"

#include <QList>

#include <nlohmann/json_fwd.hpp>

#include <memory>

class HomeWidget;

// The card metadata of a module's data: the keys a card carries ("shapeId", "module", "area",
// "previewItems", "previewRemainder", "pendingMemoryCaptures", "pendingMemoryCapturesCount",
// "trackingHealth", "trackingHealthCount", "supportedSizes", "previewVisual",
// "suggestedActions", "actionQueue", "playbar", "analysis", "widgetInstance", "subject",
// "supportsResync", "drillTarget"), in that order, each copied unchanged only when it has its
// expected type. Null for null data and when no key qualifies. Never throws.
[[nodiscard]] std::shared_ptr<const nlohmann::ordered_json>
buildWidgetMetadata(const nlohmann::ordered_json* moduleData);

// Typed readings of a dashboard card's metadata, decoded anew on every call: a caller that needs
// a value several times in one rendering reads it once. A card without metadata reads like one
// whose metadata lacks the key.
namespace HomeWidgetPreview {

// The map elements of "previewItems" read as preview rows, in order (other elements skipped);
// empty when it is not a list. A malformed row throws JsonReadError: no partial list.
[[nodiscard]] QList<HomeWidgetPreviewItem> previewItems(const HomeWidget& card);
[[nodiscard]] QList<HomeWidgetPreviewItem> previewItems(const nlohmann::ordered_json& metadata);
// The same for "trackingHealth" and "pendingMemoryCaptures".
[[nodiscard]] QList<HomeWidgetPreviewItem> trackingHealth(const HomeWidget& card);
[[nodiscard]] QList<HomeWidgetPreviewItem> pendingMemoryCaptures(const HomeWidget& card);
// The rows under any key, by the same rule.
[[nodiscard]] QList<HomeWidgetPreviewItem> rowsUnder(const nlohmann::ordered_json& metadata,
                                                     const char* key);

// "previewRemainder": an integer as it is, a fractional number truncated toward zero, anything
// else 0. Negative values stay negative.
[[nodiscard]] qint64 previewRemainder(const HomeWidget& card);
[[nodiscard]] qint64 previewRemainder(const nlohmann::ordered_json& metadata);

} // namespace HomeWidgetPreview

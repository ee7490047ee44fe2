#pragma once

#include "models/home_widget_preview_item.h"

#include <QList>

#include <nlohmann/json_fwd.hpp>

class HomeWidget;

// Typed readings of a dashboard card's metadata, decoded anew on every call. A card without
// metadata reads like one whose metadata lacks the key.
namespace HomeWidgetPreview {

// The map elements of "previewItems" read as preview rows, in order (other elements skipped);
// empty when it is not a list. A malformed row throws JsonReadError: no partial list.
[[nodiscard]] QList<HomeWidgetPreviewItem> previewItems(const HomeWidget& card);
[[nodiscard]] QList<HomeWidgetPreviewItem> previewItems(const nlohmann::ordered_json& metadata);

// "previewRemainder": an integer as it is, a fractional number truncated toward zero, anything
// else 0.
[[nodiscard]] qint64 previewRemainder(const HomeWidget& card);
[[nodiscard]] qint64 previewRemainder(const nlohmann::ordered_json& metadata);

} // namespace HomeWidgetPreview

#pragma once

#include "models/home_widget_preview_item.h"

#include <QList>

#include <memory>
#include <mutex>

class HomeWidget;

// What the preview readers decode from one card's metadata, decoded once: the metadata never
// changes, and the copies of a card share it. A decode that throws (a malformed row) is not
// kept, so every reader sees the same failure.
struct HomeWidgetDecoded {
    std::once_flag previewItemsOnce;
    QList<HomeWidgetPreviewItem> previewItems;
    std::once_flag renderableOnce;
    bool renderable = false;
};

// The decoded parts of the card's metadata, shared by every card holding the same metadata
// object; null for a card without metadata (nothing to decode). Held while the metadata lives.
[[nodiscard]] std::shared_ptr<HomeWidgetDecoded> decodedOf(const HomeWidget& card);

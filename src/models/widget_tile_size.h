#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class HomeWidget;

// The sizes a dashboard tile takes, in declaration order; each value's wire name is its own name.
enum class WidgetTileSize { small, medium, large };

namespace WidgetTileSizeNames {
// The size of exactly that name (case included); anything else, absent included, small.
[[nodiscard]] WidgetTileSize fromName(const std::optional<QString>& name);
[[nodiscard]] QString name(WidgetTileSize size);
// "WidgetTileSize.large".
[[nodiscard]] QString textForm(WidgetTileSize size);
} // namespace WidgetTileSizeNames

namespace HomeWidgetPreview {
// The set of sizes the card can take, each once, in order of first appearance: the text elements
// of the metadata's "supportedSizes" read by fromName (other elements skipped), so a list without
// any text gives none. Missing, not a list or an empty list: small alone.
[[nodiscard]] QList<WidgetTileSize> supportedSizes(const HomeWidget& card);
[[nodiscard]] QList<WidgetTileSize> supportedSizes(const nlohmann::ordered_json& metadata);

// The card has something to draw: preview rows, an action queue with at least one item, or a
// visual with at least one stat. A queue holding only its empty-state text or a suppression
// notice does not count, nor does a visual without stats. Throws JsonReadError when the rows,
// the queue or the visual is malformed.
[[nodiscard]] bool hasRenderableContent(const HomeWidget& card);
} // namespace HomeWidgetPreview

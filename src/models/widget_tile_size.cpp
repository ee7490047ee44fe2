#include "models/widget_tile_size.h"

#include "models/home_widget.h"
#include "models/home_widget_decoded.h"
#include "models/home_widget_preview.h"
#include "models/home_widget_visuals.h"
#include "models/widget_action_queue.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

using Json = nlohmann::ordered_json;

namespace {
constexpr std::array<const char*, 3> kTileSizeNames{"small", "medium", "large"};
} // namespace

namespace WidgetTileSizeNames {

WidgetTileSize fromName(const std::optional<QString>& name)
{
    if (name) {
        for (std::size_t i = 0; i < kTileSizeNames.size(); ++i) {
            if (*name == QLatin1String(kTileSizeNames[i])) {
                return WidgetTileSize(i);
            }
        }
    }
    return WidgetTileSize::small;
}

QString name(WidgetTileSize size)
{
    return QLatin1String(kTileSizeNames.at(std::size_t(size)));
}

QString textForm(WidgetTileSize size)
{
    return QStringLiteral("WidgetTileSize.") + name(size);
}

} // namespace WidgetTileSizeNames

namespace HomeWidgetPreview {

QList<WidgetTileSize> supportedSizes(const HomeWidget& card)
{
    return supportedSizes(card.metadata());
}

QList<WidgetTileSize> supportedSizes(const Json& metadata)
{
    const Json* list = JsonRead::find(metadata, "supportedSizes");
    if (!list || !list->is_array() || list->empty()) {
        return {WidgetTileSize::small};
    }
    QList<WidgetTileSize> sizes;
    for (const Json& element : *list) {
        if (!element.is_string()) {
            continue;
        }
        const WidgetTileSize size =
            WidgetTileSizeNames::fromName(QString::fromStdString(element.get<std::string>()));
        if (!sizes.contains(size)) {
            sizes.append(size);
        }
    }
    return sizes;
}

bool hasRenderableContent(const HomeWidget& card)
{
    const auto decode = [&card] {
        // All three are decoded, so a malformed one fails the test whatever the others hold.
        const std::optional<ActionQueue> queue = actionQueue(card);
        const std::optional<HomeWidgetPreviewVisual> visual = previewVisual(card);
        const QList<HomeWidgetPreviewItem> rows = previewItems(card);
        return !rows.isEmpty() || (queue && !queue->items.isEmpty()) ||
               (visual && !visual->stats.isEmpty());
    };
    const std::shared_ptr<HomeWidgetDecoded> decoded = decodedOf(card);
    if (!decoded) {
        return decode();
    }
    std::call_once(decoded->renderableOnce, [&] { decoded->renderable = decode(); });
    return decoded->renderable;
}

} // namespace HomeWidgetPreview

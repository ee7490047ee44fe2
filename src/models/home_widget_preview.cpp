#include "models/home_widget_preview.h"

#include "models/home_widget.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace HomeWidgetPreview {

QList<HomeWidgetPreviewItem> previewItems(const HomeWidget& card)
{
    return previewItems(card.metadata());
}

QList<HomeWidgetPreviewItem> previewItems(const nlohmann::ordered_json& metadata)
{
    QList<HomeWidgetPreviewItem> items;
    if (!metadata.is_object()) {
        return items;
    }
    const auto it = metadata.find("previewItems");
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

qint64 previewRemainder(const HomeWidget& card)
{
    return previewRemainder(card.metadata());
}

qint64 previewRemainder(const nlohmann::ordered_json& metadata)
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

#pragma once

#include "models/home_widget.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class DashboardConfigViewModel;

// The render rules of the home cards shared by the dashboard, its briefing view and the narrow
// home page: which cards show, in which order, and in which area. Free functions of no state;
// a null configuration reads as one that has not loaded.

// The order of a card whose shape has no saved position.
inline constexpr qint64 kUnplacedWidgetOrder = 999999;

// The shape id the dashboard holds for a module (the shape of its last update, else its data's
// "shapeId"), or nothing; WidgetOrchestrator::getShapeIdForModule of the dashboard's engine.
// Empty: no module knows its shape (before the engine exists).
using ModuleShapeLookup = std::function<std::optional<QString>(const QString& moduleId)>;

// The metadata's "shapeId" when it is a non-empty text, else the shape `moduleShape` knows for
// the card's module (the card id).
[[nodiscard]] std::optional<QString>
shapeIdForHomeWidget(const HomeWidget& card, const ModuleShapeLookup& moduleShape = {});

// The card has renderable content, or the configuration is loaded and pins the card's shape.
// A card whose content cannot be read is not rendered: it is logged once by id and announced
// on the card failure bus, and the other cards are unaffected.
[[nodiscard]] bool shouldRenderHomeWidget(const HomeWidget& card,
                                          const DashboardConfigViewModel* config,
                                          const ModuleShapeLookup& moduleShape = {});

// With a loaded configuration: drops the cards whose shape any customization hides and sorts
// the rest stably by their shape's order among the visible customizations (kUnplacedWidgetOrder
// without a shape or an entry). Without one: pinAnalyticsFirst.
[[nodiscard]] QList<HomeWidget>
orderHomeWidgetsForRender(QList<HomeWidget> cards, const DashboardConfigViewModel* config,
                          const ModuleShapeLookup& moduleShape = {});

// The first card whose id begins with "analytics" first, then the first other card whose id
// begins with "conversations", then the rest in their order (case-sensitive prefixes).
[[nodiscard]] QList<HomeWidget> pinAnalyticsFirst(QList<HomeWidget> cards);

// The metadata's "area" when it is a non-empty text.
[[nodiscard]] std::optional<QString> areaForHomeWidget(const HomeWidget& card);

// The heading of an area: "Money", "Customers", "Marketing", "Market Watch", "Operations",
// "People" for the six fixed keys; any other key split at "_", empty parts dropped, each part's
// first character in upper case, joined by single blanks.
[[nodiscard]] QString widgetAreaLabel(const QString& area);

// The groups of the given area keys, as positions into `areas`: the group without area first,
// then the six fixed areas in their order, then the others ascending by key (character codes).
// Positions keep their order within a group; empty groups never appear.
[[nodiscard]] QList<std::pair<std::optional<QString>, QList<qsizetype>>>
groupWidgetAreaKeys(const QList<std::optional<QString>>& areas);

// The items grouped by the area of their card (see groupWidgetAreaKeys).
template <class Item, class CardOf>
[[nodiscard]] QList<std::pair<std::optional<QString>, QList<Item>>>
groupByWidgetArea(const QList<Item>& items, CardOf cardOf)
{
    QList<std::optional<QString>> areas;
    areas.reserve(items.size());
    for (const Item& item : items) {
        areas.append(areaForHomeWidget(cardOf(item)));
    }
    QList<std::pair<std::optional<QString>, QList<Item>>> groups;
    for (const auto& [area, positions] : groupWidgetAreaKeys(areas)) {
        QList<Item> members;
        members.reserve(positions.size());
        for (const qsizetype position : positions) {
            members.append(items.at(position));
        }
        groups.append({area, std::move(members)});
    }
    return groups;
}

// One area group of the home grid: positions in the page's card list.
struct WidgetAreaSection {
    // Absent for the cards without an area.
    std::optional<QString> area;
    QList<int> indices;

    friend bool operator==(const WidgetAreaSection&, const WidgetAreaSection&) = default;
};

// The positions that fall inside `cards` (others dropped), grouped by their card's area.
[[nodiscard]] QList<WidgetAreaSection> groupWidgetIndicesByArea(const QList<int>& positions,
                                                                const QList<HomeWidget>& cards);

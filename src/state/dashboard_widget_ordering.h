#pragma once

#include "models/home_widget.h"

#include <QList>
#include <QString>

#include <optional>

class DashboardConfigViewModel;

// The render rules of the home cards shared by the dashboard and the narrow home page.

// The metadata's "shapeId" when it is a non-empty text, else the shape id the registered
// orchestrator holds for the card's module. Throws std::logic_error when no orchestrator is
// registered.
[[nodiscard]] std::optional<QString> shapeIdForHomeWidget(const HomeWidget& card);

// The card has renderable content, or the configuration is loaded and pins the card's shape.
[[nodiscard]] bool shouldRenderHomeWidget(const HomeWidget& card,
                                          const DashboardConfigViewModel* config);

// With a loaded configuration: drops the cards whose shape is hidden and sorts the rest by
// their shape's saved order (cards without a shape or without an entry last, in their order).
// Without one: the first card whose id begins with "analytics" first, the first beginning with
// "conversations" after it, the rest as they were.
[[nodiscard]] QList<HomeWidget> orderHomeWidgetsForRender(QList<HomeWidget> cards,
                                                          const DashboardConfigViewModel* config);

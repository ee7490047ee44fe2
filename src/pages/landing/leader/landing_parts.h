#pragma once

#include "theme/ui/elegant/elegant_list_row.h"
#include "theme/ui/shell/menu_section_model.h"

#include <QList>
#include <QString>

#include <functional>

class MenuCounts;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// Helpers shared by the leader landing pages of the narrow layout.
namespace LandingParts {

// A section's small title (12, weight 500, letter spacing 1.0) in the secondary text colour,
// 4 in from the left, with 12 below it.
[[nodiscard]] QWidget* sectionTitle(const QString& text);

// Runs instead of the default tap of a menu entry; answers false to leave the entry alone.
using MenuOverride = std::function<bool(const MenuItem& item)>;

// One row per entry of `section`: its icon and label, no dot; its own trailing control, else
// its count chip when MenuCounts gives more than 0 for its count key; the tap runs `override`
// first, else the entry's action with `context`, else pushes its route.
[[nodiscard]] QList<ElegantListRow> menuRows(const MenuSection& section, const MenuCounts& counts,
                                             const MenuContext& context,
                                             const MenuOverride& override = {});

// The page's workspace holder with `page` as owner and its window's width.
[[nodiscard]] NavigationContext navigationOf(const QWidget* page, NavigationContext base);

// The landing pages' scrolling body: frameless, vertical only, with the themed scroll bar.
[[nodiscard]] QScrollArea* scrollArea();
// Puts a new content column into `scroll` at the same scroll position; the old one is deleted
// once control returns to the event loop.
void setContent(QScrollArea* scroll, QWidget* content);
// Adds `sections` to `column` with a gap of `gap` between neighbours.
void addSections(QVBoxLayout* column, const QList<QWidget*>& sections, double gap);

// Pushes `location` on top of the current page stack.
void push(const QString& location);
// Replaces the current location.
void go(const QString& location);

} // namespace LandingParts

#pragma once

#include "state/navigation_context.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class MenuCounts;
class QWidget;

// What a menu entry's visibility test and action are given of the screen that shows the menu.
struct MenuContext {
    NavigationContext navigation;
    // The control showing the entry; an action's dialogs open over its window. May be null.
    QPointer<QWidget> widget;
};

// One entry of a side menu. Plain value: copies share the predicate, the control factory and
// the action.
struct MenuItem {
    QString label;
    // A path, optionally with a query.
    QString route;
    // "assets/icons/<name>.svg".
    QString iconPath;
    // Hides the entry when it answers false; no answer (nullopt) counts as visible.
    std::function<std::optional<bool>(const MenuContext&)> visibleWhen = {};
    // Makes the control shown at the end of the entry instead of a count; the caller owns it.
    std::function<QWidget*()> trailing = {};
    // Key of the entry's count in MenuCounts.
    std::optional<QString> countKey = {};
    // Workspace permission the entry needs.
    std::optional<QString> permissionKey = {};
    // Runs instead of going to the route.
    std::function<void(const MenuContext&)> onTap = {};
};

// One titled group of a menu; the title is written in capitals.
struct MenuSection {
    QString title;
    QList<MenuItem> items;
};

// The sections as the context may see them: entries whose permission the workspace lacks or
// whose visibility test answers false are dropped, and a section left empty is dropped with its
// title. Order is kept; the given sections are not changed.
[[nodiscard]] QList<MenuSection> filterMenuSectionsByPermission(const MenuContext& context,
                                                                const QList<MenuSection>& sections);

// The badge count an entry shows: its count key's value in `counts` when the entry has no
// trailing control and that value is above 0; nothing otherwise.
[[nodiscard]] std::optional<qint64> menuItemCount(const MenuItem& item, const MenuCounts& counts);

// Query parameters of a location, decoded ("a=1&b=x%20y" gives a → 1, b → x y).
[[nodiscard]] QMap<QString, QString> menuQueryParameters(const QString& query);

// Whether `item` of `section` is the current entry on the location `path` (no query) with the
// query parameters `query`: its route's path equals `path` or is a parent of it, and either its
// own query parameters all match, or it has none and no entry of the section with the same path
// and a query that matches is more specific.
[[nodiscard]] bool isMenuItemSelected(const MenuItem& item, const MenuSection& section,
                                      const QString& path, const QMap<QString, QString>& query);

#pragma once

#include "pages/placeholder/placeholder_page.h"
#include "state/router_state.h"

#include <QList>
#include <QString>

#include <optional>

// How the pages' builders read a route's arguments. Reads RouterState's fields only, so the
// page library needs no code of the router's library.
namespace RouteArgs {

// The path parameter bound by the matched chain; nothing when the chain binds none.
[[nodiscard]] std::optional<QString> path(const RouterState& state, const QString& name);
// The path parameter, or `fallback` when it is absent or empty.
[[nodiscard]] QString pathOr(const RouterState& state, const QString& name,
                             const QString& fallback);
// The first decoded value of query item `name`; nothing when the location has none.
[[nodiscard]] std::optional<QString> query(const RouterState& state, const QString& name);
// The query value, or `fallback` when it is absent or empty.
[[nodiscard]] QString queryOr(const RouterState& state, const QString& name,
                              const QString& fallback);
// The query value; nothing when it is absent or empty.
[[nodiscard]] std::optional<QString> nonEmptyQuery(const RouterState& state, const QString& name);

// How an optional object reads in a placeholder's list: "given" or nothing.
[[nodiscard]] std::optional<QString> given(bool present);

// The stand-in page of a route: titled `title` (the real page's class name), showing the matched
// pattern, `arguments` and, last, whether the navigation carried an extra object.
[[nodiscard]] PlaceholderPage* placeholder(const RouterState& state, const QString& title,
                                           QList<PlaceholderArgument> arguments = {});

} // namespace RouteArgs

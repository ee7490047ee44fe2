#pragma once

#include "state/navigation_context.h"

#include <QHash>
#include <QList>
#include <QString>

#include <any>
#include <optional>
#include <utility>

class AppRouter;
class RootStateHolders;
class QWidget;

// What builders and redirects read of a navigation: the location, the parameters bound by the
// matched route chain, the object the navigation carried and the page's key. A plain value;
// builders may keep a copy.
struct RouterState {
    // The full location text as navigated to: path and, when given, "?" and the query.
    QString location;
    // The location's path, without query.
    QString path;
    // The decoded query items in their order ("+" reads as a space, then percent-decoding).
    QList<std::pair<QString, QString>> queryItems;
    // The path parameters of the matched chain by name (":id" binds "id"), percent-decoded.
    QHash<QString, QString> pathParameters;
    // The object the navigation carried beside the location; empty for a typed or restored
    // location. Read it with extraAs<T>().
    std::any extra;
    // Unique per built page of the router; stable while that page lives.
    QString pageKey;
    // The patterns of the matched route and its parents joined with "/" ("/team/member/:userId/
    // edit"); empty when no route matched.
    QString fullPattern;
    // The router that built the page (never null inside a builder or redirect of a router).
    AppRouter* router = nullptr;
    // The root's state holders ("the providers"); null when the router was made without them.
    RootStateHolders* holders = nullptr;
    // What the home-route and permission checks read (RoleBasedNavigation, PermissionUtils):
    // the provided workspace holder, the window's width and the router's view as owner.
    NavigationContext context;

    // The first value of query item `name`; nothing when the location has none.
    [[nodiscard]] std::optional<QString> query(const QString& name) const;
    // query(name), or `fallback` when absent.
    [[nodiscard]] QString queryOr(const QString& name, const QString& fallback = {}) const;
    // The path parameter `name`, or `fallback` when the chain binds none.
    [[nodiscard]] QString param(const QString& name, const QString& fallback = {}) const;

    // The extra when it holds exactly a T, else null.
    template <typename T> [[nodiscard]] const T* extraAs() const
    {
        return std::any_cast<T>(&extra);
    }
    [[nodiscard]] bool hasExtra() const { return extra.has_value(); }
};

#pragma once

#include "app/router/route_entry.h"
#include "utils/parsed_location.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

// The route chain that matched a path: the matched route and its parents, outermost first.
struct RouteMatch {
    std::vector<const RouteEntry*> chain;
    QHash<QString, QString> pathParameters;
    QString fullPattern;
    // The chain lies inside the shell route.
    bool inShell = false;

    [[nodiscard]] bool matched() const { return !chain.empty(); }
    // Shown on the root navigator: outside the shell, or a route of the chain asks for it.
    [[nodiscard]] bool onRootNavigator() const;
};

// Tries the routes of the tree in list order, depth first: the first route whose pattern,
// joined with its parents', matches the whole path wins.
[[nodiscard]] RouteMatch matchRoute(const RouteTree& tree, const QString& path);

// "/team" + "member/:userId" → "/team/member/:userId".
[[nodiscard]] QString joinPatterns(const QString& parent, const QString& child);

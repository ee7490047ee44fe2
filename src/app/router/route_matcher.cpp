#include "app/router/route_matcher.h"

#include "utils/uri_components.h"

#include <QStringList>

namespace {
QStringList segmentsOf(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Matches `routes` against the segments from `offset` on; fills `match` on success.
bool matchRoutes(const std::vector<RouteEntry>& routes, const QStringList& segments,
                 qsizetype offset, const QString& parentPattern, RouteMatch& match)
{
    for (const RouteEntry& route : routes) {
        const QStringList pattern = segmentsOf(route.path);
        if (pattern.isEmpty() || offset + pattern.size() > segments.size()) {
            continue;
        }
        QHash<QString, QString> bound;
        bool fits = true;
        for (qsizetype i = 0; i < pattern.size() && fits; ++i) {
            const QString& part = pattern[i];
            const QString& segment = segments[offset + i];
            if (part.startsWith(QLatin1Char(':'))) {
                bound.insert(part.mid(1), UriComponents::decodePathComponent(segment));
            } else {
                fits = part == segment;
            }
        }
        if (!fits) {
            continue;
        }
        const QString full = joinPatterns(parentPattern, route.path);
        const qsizetype consumed = offset + pattern.size();
        RouteMatch inner;
        if (consumed == segments.size()) {
            inner.fullPattern = full;
        } else if (!matchRoutes(route.routes, segments, consumed, full, inner)) {
            continue;
        }
        match.chain.push_back(&route);
        match.chain.insert(match.chain.end(), inner.chain.begin(), inner.chain.end());
        match.pathParameters = bound;
        // An inner binding of the same name wins, as the innermost route reads it.
        match.pathParameters.insert(inner.pathParameters);
        match.fullPattern = inner.fullPattern;
        return true;
    }
    return false;
}
} // namespace

bool RouteMatch::onRootNavigator() const
{
    if (!inShell) {
        return true;
    }
    for (const RouteEntry* route : chain) {
        if (route->onRootNavigator) {
            return true;
        }
    }
    return false;
}

QString joinPatterns(const QString& parent, const QString& child)
{
    if (parent.isEmpty()) {
        return child;
    }
    if (parent.endsWith(QLatin1Char('/'))) {
        return parent + child;
    }
    return parent + QLatin1Char('/') + child;
}

RouteMatch matchRoute(const RouteTree& tree, const QString& path)
{
    const QStringList segments = segmentsOf(path);
    RouteMatch match;
    if (segments.isEmpty()) {
        return match;
    }
    for (const auto* routes :
         {&tree.outsideShell, &tree.studioEditors, &tree.onboardingOutsideShell}) {
        if (matchRoutes(*routes, segments, 0, {}, match)) {
            return match;
        }
    }
    if (matchRoutes(tree.shell, segments, 0, {}, match)) {
        match.inShell = true;
    }
    return match;
}

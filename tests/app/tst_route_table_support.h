#pragma once

// Walking the route table in tests: full patterns, lookups and router states made by hand.

#include "app/router/route_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace RouteTableTest {

// Whether `page` is, or holds, a page of that class (namespaced classes match by their own
// name).
inline bool showsPageOfClass(QWidget* page, const QString& className)
{
    const QByteArray name = className.toLatin1();
    const QByteArray scoped = "::" + name;
    const auto matches = [&](QWidget* widget) {
        return widget->inherits(name.constData()) ||
               QByteArray(widget->metaObject()->className()).endsWith(scoped);
    };
    if (matches(page)) {
        return true;
    }
    const QList<QWidget*> children = page->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(), matches);
}

// A route of the tree with its full pattern (its parents' patterns joined with "/").
struct FoundRoute {
    const RouteEntry* entry = nullptr;
    QString fullPattern;
    QList<const RouteEntry*> chain;
};

inline QString join(const QString& parent, const QString& child)
{
    if (parent.isEmpty()) {
        return child;
    }
    return parent.endsWith(u'/') ? parent + child : parent + u'/' + child;
}

inline void collect(const std::vector<RouteEntry>& routes, const QString& parent,
                    QList<const RouteEntry*> chain, QList<FoundRoute>& out)
{
    for (const RouteEntry& entry : routes) {
        QList<const RouteEntry*> own = chain;
        own.append(&entry);
        const QString full = join(parent, entry.path);
        out.append({&entry, full, own});
        collect(entry.routes, full, own, out);
    }
}

inline QList<FoundRoute> flatten(const std::vector<RouteEntry>& routes)
{
    QList<FoundRoute> out;
    collect(routes, QString(), {}, out);
    return out;
}

inline const FoundRoute* findRoute(const QList<FoundRoute>& routes, const QString& fullPattern)
{
    for (const FoundRoute& route : routes) {
        if (route.fullPattern == fullPattern) {
            return &route;
        }
    }
    return nullptr;
}

// A query key or value as the router reads it: "+" is a space, then percent-decoding.
inline QString decodeQueryPart(QString text)
{
    text.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// A state as the router would hand it for `location` matched by `fullPattern`.
inline RouterState stateFor(const QString& location, const QString& fullPattern)
{
    RouterState state;
    state.location = location;
    const qsizetype mark = location.indexOf(u'?');
    state.path = mark < 0 ? location : location.left(mark);
    if (mark >= 0) {
        for (const QString& item : location.mid(mark + 1).split(u'&', Qt::SkipEmptyParts)) {
            const qsizetype eq = item.indexOf(u'=');
            const QString key = eq < 0 ? item : item.left(eq);
            const QString value = eq < 0 ? QString() : item.mid(eq + 1);
            state.queryItems.append({decodeQueryPart(key), decodeQueryPart(value)});
        }
    }
    const QStringList patternSegments = fullPattern.split(u'/');
    const QStringList pathSegments = state.path.split(u'/');
    for (qsizetype i = 0; i < patternSegments.size() && i < pathSegments.size(); ++i) {
        if (patternSegments[i].startsWith(u':')) {
            state.pathParameters.insert(patternSegments[i].mid(1),
                                        QUrl::fromPercentEncoding(pathSegments[i].toUtf8()));
        }
    }
    state.fullPattern = fullPattern;
    return state;
}

inline QList<FoundRoute> allRoutes()
{
    static std::vector<RouteEntry> outside = RouteTable::outsideShellRoutes();
    static std::vector<RouteEntry> studio = RouteTable::studioEditorRoutes();
    static std::vector<RouteEntry> onboarding = RouteTable::onboardingOutsideShellRoutes();
    static std::vector<RouteEntry> shell = RouteTable::shellRoutes();
    return flatten(outside) + flatten(studio) + flatten(onboarding) + flatten(shell);
}

} // namespace RouteTableTest

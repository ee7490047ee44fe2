#include "services/platform/connectivity_source.h"

#include <QStringList>

#include <algorithm>

QString connectionKindName(ConnectionKind kind)
{
    switch (kind) {
    case ConnectionKind::wifi:
        return QStringLiteral("wifi");
    case ConnectionKind::ethernet:
        return QStringLiteral("ethernet");
    case ConnectionKind::mobile:
        return QStringLiteral("mobile");
    case ConnectionKind::bluetooth:
        return QStringLiteral("bluetooth");
    case ConnectionKind::vpn:
        return QStringLiteral("vpn");
    case ConnectionKind::other:
        return QStringLiteral("other");
    case ConnectionKind::none:
        break;
    }
    return QStringLiteral("none");
}

QString connectionKindsText(const QList<ConnectionKind>& kinds)
{
    QStringList names;
    for (const auto kind : kinds) {
        names.append(connectionKindName(kind));
    }
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

bool meansDisconnected(const QList<ConnectionKind>& kinds)
{
    return std::all_of(kinds.begin(), kinds.end(),
                       [](ConnectionKind kind) { return kind == ConnectionKind::none; });
}

ConnectivitySource::ConnectivitySource(QObject* parent)
    : QObject(parent)
{
}

ConnectivitySource::~ConnectivitySource() = default;

#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A location split into its path and decoded query items; a fragment is dropped.
struct ParsedLocation {
    QString path;
    QList<std::pair<QString, QString>> queryItems;

    // "/a/b?x=1+2&y" → path "/a/b", items ("x", "1 2"), ("y", "").
    [[nodiscard]] static ParsedLocation parse(const QString& location);

    // The value of the first item named `key`, or nothing when there is none.
    [[nodiscard]] std::optional<QString> queryValue(const QString& key) const;
};

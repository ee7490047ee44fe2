#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// The active connected social accounts of the user: their platforms (lower case) and the display
// name of each by platform user id.
struct ConnectedSocialAccounts {
    QSet<QString> platforms;
    QHash<QString, QString> namesById;
};

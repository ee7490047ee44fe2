#include "theme/social_colours.h"

#include <QHash>

QRgb SocialColours::platformColor(const QString& platform)
{
    static const QHash<QString, QRgb> colours{
        {QStringLiteral("twitter"), 0xFF1DA1F2},
        {QStringLiteral("facebook"), 0xFF4267B2},
        {QStringLiteral("instagram"), 0xFFE1306C},
        {QStringLiteral("linkedin"), 0xFF0077B5},
        {QStringLiteral("linkedincommunity"), 0xFF0077B5},
        {QStringLiteral("youtube"), 0xFFFF0000},
        {QStringLiteral("meta"), 0xFF1877F2},
        {QStringLiteral("google"), 0xFF34A853},
        {QStringLiteral("snapchat"), 0xFFFFFC00},
    };
    return colours.value(platform.toLower(), kIndigo);
}

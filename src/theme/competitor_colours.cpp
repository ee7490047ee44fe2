#include "theme/competitor_colours.h"

#include <QHash>

namespace CompetitorColours {

QRgb platformAccent(const QString& platform, bool withNews)
{
    static const QHash<QString, QRgb> kAccents{
        {QStringLiteral("TWITTER"), 0xFF1DA1F2},  {QStringLiteral("LINKEDIN"), 0xFF0077B5},
        {QStringLiteral("FACEBOOK"), 0xFF4267B2}, {QStringLiteral("INSTAGRAM"), 0xFFE1306C},
        {QStringLiteral("YOUTUBE"), 0xFFFF0000},  {QStringLiteral("TIKTOK"), 0xFF010101},
        {QStringLiteral("REDDIT"), 0xFFFF4500}};
    const QString key = platform.toUpper();
    if (withNews && key == QLatin1String("NEWS")) {
        return 0xFF5F6368;
    }
    return kAccents.value(key, 0xFF0078D4);
}

} // namespace CompetitorColours

#include "theme/data_colours.h"

#include <QList>

#include <utility>

namespace DataColours {

QRgb taskTag(const QString& tag)
{
    return kTaskTagPalette[taskTagColorIndex(tag)];
}

std::optional<QRgb> taskStatus(TaskStatusTone::Kind kind)
{
    switch (kind) {
    case TaskStatusTone::Kind::done:
        return 0xFF0F7B0F;
    case TaskStatusTone::Kind::inProgress:
        return 0xFF0078D4;
    case TaskStatusTone::Kind::blocked:
        return 0xFFE53E3E;
    case TaskStatusTone::Kind::tertiaryText:
    case TaskStatusTone::Kind::secondaryText:
        break;
    }
    return std::nullopt;
}

QColor consoleLevel(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return QColor::fromRgba(0xFF00AA00);
    case LogLevel::info:
        return QColor::fromRgba(0xFF00CC66);
    case LogLevel::warning:
        return QColor::fromRgba(0xFFFFB74D);
    case LogLevel::error:
        return QColor::fromRgba(0xFFEF5350);
    }
    return QColor::fromRgba(0xFF00CC66);
}

QColor consoleLine(LogLevel level)
{
    return level == LogLevel::info ? QColor::fromRgba(0xFF00FF00) : consoleLevel(level);
}

QRgb pendingActionChannel(const QString& platform)
{
    const QString name = platform.toLower();
    if (name == QLatin1String("twitter")) {
        return 0xFF1DA1F2;
    }
    if (name == QLatin1String("instagram")) {
        return 0xFFE4405F;
    }
    if (name == QLatin1String("facebook")) {
        return 0xFF1877F2;
    }
    if (name == QLatin1String("linkedin")) {
        return 0xFF0A66C2;
    }
    if (name == QLatin1String("youtube")) {
        return 0xFFFF0000;
    }
    return 0xFF3D4A94;
}

std::optional<QRgb> platformBrand(const QString& platform)
{
    if (platform == QLatin1String("linkedin")) {
        return 0xFF0A66C2;
    }
    if (platform == QLatin1String("twitter") || platform == QLatin1String("x")) {
        return 0xFF0F1419;
    }
    if (platform == QLatin1String("youtube")) {
        return 0xFFCC0000;
    }
    if (platform == QLatin1String("facebook")) {
        return 0xFF1877F2;
    }
    if (platform == QLatin1String("instagram")) {
        return 0xFFC13584;
    }
    if (platform == QLatin1String("reddit")) {
        return 0xFFFF4500;
    }
    if (platform == QLatin1String("whatsapp")) {
        return 0xFF25D366;
    }
    return std::nullopt;
}

std::optional<QRgb> verticalAccent(const QString& vertical)
{
    if (vertical == QLatin1String("political")) {
        return 0xFF3D4A94;
    }
    if (vertical == QLatin1String("poultry")) {
        return 0xFF5B9A6B;
    }
    if (vertical == QLatin1String("freestyle")) {
        return 0xFFBF7B3F;
    }
    return std::nullopt;
}

std::optional<QRgb> connectionPlanBrand(const QString& provider)
{
    static const QList<std::pair<QString, QRgb>> brands{
        {QStringLiteral("twitter"), 0xFF000000},
        {QStringLiteral("linkedin"), 0xFF0A66C2},
        {QStringLiteral("linkedincommunity"), 0xFF0A66C2},
        {QStringLiteral("facebook"), 0xFF0866FF},
        {QStringLiteral("instagram"), 0xFFE1306C},
        {QStringLiteral("youtube"), 0xFFFF0000},
        {QStringLiteral("whatsapp"), 0xFF25D366},
        {QStringLiteral("reddit"), 0xFFFF4500},
        {QStringLiteral("tiktok"), 0xFF000000},
        {QStringLiteral("snapchat"), 0xFFFFFC00},
        {QStringLiteral("google"), 0xFF4285F4},
    };
    for (const auto& [key, colour] : brands) {
        if (key == provider) {
            return colour;
        }
    }
    return std::nullopt;
}

} // namespace DataColours

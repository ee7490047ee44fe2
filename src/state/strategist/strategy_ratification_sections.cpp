#include "state/strategist/strategy_ratification_sections.h"

namespace StrategyRatificationSections {

QList<Section> sectionsFor(const StrategyRatificationDisplay& display)
{
    QList<Section> sections;
    if (!display.accountGroups.isEmpty()) {
        int accounts = 0;
        for (const RatificationAccountGroup& group : display.accountGroups) {
            accounts += int(group.accounts.size());
        }
        sections.append({Kind::track, QStringLiteral("What I will track for you"),
                         accounts >= 1 ? std::optional<int>(accounts) : std::nullopt});
    }
    sections.append({Kind::cadence, QStringLiteral("How often I will check"), std::nullopt});
    if (!display.actions.isEmpty()) {
        sections.append(
            {Kind::actions, QStringLiteral("What I will do"), int(display.actions.size())});
    }
    sections.append({Kind::narrative, QStringLiteral("Why I think this will work"), std::nullopt});
    return sections;
}

int afterTap(int open, int tapped)
{
    return open == tapped ? -1 : tapped;
}

std::optional<QRgb> brandColor(const QString& platform)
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

} // namespace StrategyRatificationSections

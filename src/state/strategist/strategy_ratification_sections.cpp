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

} // namespace StrategyRatificationSections

#pragma once

#include <QString>

#include <optional>

// The topics under which the help hub files its items, in declared order.
enum class HelpTopic {
    goalsStrategy,
    watching,
    dashboard,
    checkIns,
    messaging,
    office,
    publishing,
    teamSupporters,
    analytics,
    ads,
    personalizing,
    research,
    documents,
    creating,
    accounts,
};

// The declared name ("goalsStrategy"), which the help link puts after "?topic=".
[[nodiscard]] QString helpTopicName(HelpTopic topic);

// The topic of the page at `route`: the first prefix of a fixed table that the route equals or
// continues with "/" or "?"; none when no prefix matches.
[[nodiscard]] std::optional<HelpTopic> routeToHelpTopic(const QString& route);

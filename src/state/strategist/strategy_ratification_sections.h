#pragma once

#include "state/strategist/strategist_display.h"

#include <QList>
#include <QString>

#include <optional>

// The accordion sections of a plan to ratify and the colours of its chips. Pure functions.
namespace StrategyRatificationSections {

enum class Kind { track, cadence, actions, narrative };

struct Section {
    Kind kind = Kind::cadence;
    QString title;
    std::optional<int> count;

    [[nodiscard]] bool operator==(const Section&) const = default;
};

// In order, the present ones only: "What I will track for you" (with account groups; counted
// over every group's accounts when there is at least one), "How often I will check", "What I
// will do" (with actions; counted), "Why I think this will work".
[[nodiscard]] QList<Section> sectionsFor(const StrategyRatificationDisplay& display);

// The open position after a tap on `tapped`: closed (-1) when it was the open one.
[[nodiscard]] int afterTap(int open, int tapped);

} // namespace StrategyRatificationSections

#pragma once

#include "models/decision.h"
#include "models/decision_action.h"
#include "utils/decision_display_utils.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// The words and small rules the standing-rule screens share. Pure.
namespace DecisionRuleText {

// "Active", "Paused", "Completed", "Archived".
[[nodiscard]] QString statusLabel(DecisionStatus status);
// "Low", "Medium", "High", "Only critical".
[[nodiscard]] QString priorityLabel(DecisionPriority priority);
// "Set up during onboarding", "I suggested it", ...
[[nodiscard]] QString originLabel(DecisionOrigin origin);
// "Critical" from 9, "Important" from 7, else "Routine".
[[nodiscard]] QString importanceLabel(int relevance);

// "just now", "5m ago", "1h ago", "3d ago", else "d/m/yyyy"; elapsed from `created` to `now`.
[[nodiscard]] QString relativeTime(const QDateTime& created, const QDateTime& now);
// "today at 09:05", "yesterday at 09:05", "3 days ago" by calendar days, else "d/m/yyyy"; the
// days and the clock in local time.
[[nodiscard]] QString formatDateTime(const QDateTime& when, const QDateTime& now);

// Copies in the same order, sortOrder set to each one's position.
[[nodiscard]] QList<DecisionAction> resequence(const QList<DecisionAction>& actions);
[[nodiscard]] QList<DecisionActionFacts> facts(const QList<DecisionAction>& actions);

// "3 active" when every rule is active, else "3 active, 2 paused".
[[nodiscard]] QString listSummary(const QList<Decision>& rules);
// {"id", "condition", "status", "boundTo"}: one rule of the list's screen context.
[[nodiscard]] nlohmann::ordered_json listItem(const Decision& rule);
// {"id", "condition", "status", "priority" (critical as "URGENT"), "boundTo"}.
[[nodiscard]] nlohmann::ordered_json serialize(const Decision& rule);

} // namespace DecisionRuleText

#pragma once

#include "models/goal_spec.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// One payload entry: a map with a "spec" map (and an optional text "existingGoalName"), or a
// bare spec (a map with both "name" and "anchorSubjectId"). A spec that cannot be read (a value
// of the wrong type) gives none, as does anything else.
struct GoalProposalEnvelope {
    std::optional<QString> existingGoalName;
    std::optional<GoalSpec> spec;
};
[[nodiscard]] GoalProposalEnvelope parseGoalProposalEnvelope(const nlohmann::ordered_json& entry);

// The texts a goal card shows of a spec.
namespace GoalProposalText {
// Read-mode summaries.
[[nodiscard]] QString metricSummary(const GoalSpec& spec);
[[nodiscard]] QString targetSummary(const GoalSpec& spec);
[[nodiscard]] QString horizonSummary(const GoalSpec& spec);
// 1234567 → "1,234,567", -1200 → "-1,200", 2.5 → "2.5".
[[nodiscard]] QString formatNumberWithCommas(double value);
// The shortest text that reads back as `value`, a whole number with ".0" (168 → "168.0"): the
// target value's field starts from it.
[[nodiscard]] QString formatEditableNumber(double value);
// "5 Mar 2026" in the date-time's own zone; "?" for none.
[[nodiscard]] QString formatDate(const std::optional<Timestamp>& time);
// 1 → "Jan" … 12 → "Dec", clamped.
[[nodiscard]] QString monthName(int month);
// From local midnight eight days ago until local midnight tomorrow (Clock time).
[[nodiscard]] bool isRecentOrToday(const std::optional<Timestamp>& time);
} // namespace GoalProposalText

// The kind as the chat's registry serves it, from its description. The body of a goal proposal: one
// ProposalItemCard per goal read from the payload (a column of cards 12 px apart for several).
// Keeps the card states in `controller` across renders while the goals are the same, so edits
// survive a redraw. A payload with no readable goal shows a first-person sentence instead and sets
// controller.unreadable.
[[nodiscard]] DescribedPayloadKind goalProposalKind();

#pragma once

#include <QString>

#include <optional>

// The enumerations of goals, shared by Goal and GoalSpec. Each has a reading from its wire text
// that never fails (unrecognised text and absent give the enumeration's default), the wire text
// that toJson writes, and a diagnostic text "TypeName.value".

// How an active goal progresses is reported by offPace and onPace.
enum class GoalStatus { pending, active, offPace, onPace, achieved, abandoned };

// window runs from horizonStart to horizonEnd; ongoing has no end; lifespanOfAnchor lasts as long
// as the anchor subject does.
enum class GoalHorizonKind { window, ongoing, lifespanOfAnchor };

enum class GoalTargetKind { numeric, qualitative };

enum class GoalMetricDirection { higherIsBetter, lowerIsBetter };

// Case-insensitive; "off-pace" and "off_pace" alike. Default pending.
[[nodiscard]] GoalStatus goalStatusFromWire(const std::optional<QString>& text);
// Case-insensitive; hyphens or underscores in "lifespan_of_anchor". Default ongoing.
[[nodiscard]] GoalHorizonKind goalHorizonKindFromWire(const std::optional<QString>& text);
// Only "qualitative" (any case) gives qualitative.
[[nodiscard]] GoalTargetKind goalTargetKindFromWire(const std::optional<QString>& text);
// Case-insensitive; hyphens or underscores. Default higherIsBetter.
[[nodiscard]] GoalMetricDirection goalMetricDirectionFromWire(const std::optional<QString>& text);

// snake_case: "off_pace", "lifespan_of_anchor", "higher_is_better".
[[nodiscard]] QString goalStatusWire(GoalStatus value);
[[nodiscard]] QString goalHorizonKindWire(GoalHorizonKind value);
[[nodiscard]] QString goalTargetKindWire(GoalTargetKind value);
[[nodiscard]] QString goalMetricDirectionWire(GoalMetricDirection value);

// "GoalStatus.offPace" and the like.
[[nodiscard]] QString enumText(GoalStatus value);
[[nodiscard]] QString enumText(GoalHorizonKind value);
[[nodiscard]] QString enumText(GoalTargetKind value);
[[nodiscard]] QString enumText(GoalMetricDirection value);

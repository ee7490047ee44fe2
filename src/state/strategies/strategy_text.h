#pragma once

#include "models/strategy.h"
#include "utils/timestamp.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>

// The words the strategy screens show for a strategy, and the texts they hand to the chat.
namespace StrategyText {

// "Draft", "Running", "Paused", "Reached the goal", "Stopped", "Replaced".
[[nodiscard]] QString statusLabel(StrategyStatus status);
// "pending", "active", ... : the lower-case status name the detail screen publishes.
[[nodiscard]] QString statusName(StrategyStatus status);

// Proposed and never activated: shown as a draft to accept, whatever its status.
[[nodiscard]] bool isProposal(const Strategy& strategy);

// The count, a blank and the noun: the singular only for exactly one.
[[nodiscard]] QString pluralise(qsizetype count, const QString& singular, const QString& plural);

// Whole minutes as "45m", hours (from 60) as "2h", days (from 1,440) as "2d"; hours and days
// round to the nearest whole number, halves away from zero.
[[nodiscard]] QString duration(qint64 minutes);

// Whether the strategy says when it checks in: either expected time, or a review schedule.
[[nodiscard]] bool hasCadence(const Strategy& strategy);

// The names of the strategy's goals, joined by ", ", when it serves two or more goals and two or
// more of its expanded goals carry a name; none otherwise.
[[nodiscard]] std::optional<QString> sharedGoalsNote(const Strategy& strategy);

// "Just now", "5m ago", "3h ago", "6d ago", else the day as "3/11/2025" in the zone it was read.
[[nodiscard]] QString reviewTime(const Timestamp& time, const Timestamp& now);

// The strategy as the detail screen describes it to the chat: id, name, lower-case status, and
// the narrative and id lists only when they hold something.
[[nodiscard]] nlohmann::ordered_json serialize(const Strategy& strategy);

// The first message of a strategy-drafting conversation.
[[nodiscard]] QString restrategizePrompt(const QString& goalLabel);
[[nodiscard]] QString strategizePrompt(const QString& goalName);
// "/conversation/<id>?query=<prompt as a query component>".
[[nodiscard]] QString conversationLocation(const QString& conversationId, const QString& prompt);

} // namespace StrategyText

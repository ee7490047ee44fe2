#pragma once

#include "models/json_object.h"
#include "models/thinking_round.h"
#include "models/thinking_step.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The texts of the reasoning box above an assistant reply, worked out without a window.
namespace ReasoningLabels {

// A step still runs while it has no status or its status is "executing".
[[nodiscard]] bool isInFlight(const ThinkingStep& step);
// The step has something to open: a digest text, a duration (zero included) or sources.
[[nodiscard]] bool hasDigest(const ThinkingStep& step);

// A round shows something: reasoning that is not blank, or at least one step.
[[nodiscard]] bool roundHasContent(const ThinkingRound& round);
[[nodiscard]] bool hasRoundsContent(const QList<ThinkingRound>& rounds);

// The trimmed text up to its first line feed, trimmed again.
[[nodiscard]] QString firstLine(const QString& text);
// The value when it is a text that is not empty.
[[nodiscard]] std::optional<QString> sourceText(const nlohmann::ordered_json* value);
// The source with the greatest text "ts" (compared as plain text; ties go to the later one).
// An entry without a text "ts" never replaces the pick, which starts with the first entry.
[[nodiscard]] std::optional<JsonObject> latestSourceEntry(const QList<JsonObject>& sources);
// The position of that source in the list.
[[nodiscard]] std::optional<qsizetype> latestSourceIndex(const QList<JsonObject>& sources);
// The line of one source in the source log: its "message", else its "label", else "Working…".
[[nodiscard]] QString sourceLogText(const JsonObject& source);

// Any step's tool name (or message, without one) contains "search", "news", "fetch" or "read".
[[nodiscard]] bool batchIsSourceSearch(const QList<ThinkingStep>& steps);
// "Working on 3 tasks · 1/3", "Checking 2 sources · 0/2".
[[nodiscard]] QString liveBatchLabel(const QList<ThinkingStep>& steps);
// "Ran 3 tasks", "Searched 2 sources · 4.2s" (with the summed durations when above zero).
[[nodiscard]] QString settledBatchLabel(const QList<ThinkingStep>& steps);

// What the live line says: the last round's first reasoning line, its one step's message or
// its batch label; else the latest source's message, the status line or "Thinking".
[[nodiscard]] QString liveStatusText(const QList<ThinkingRound>& rounds,
                                     const QList<JsonObject>& sources,
                                     const std::optional<QString>& statusMessage);
// The summary once the reply is complete: "Thought for 12s · 3 steps · 2 sources".
[[nodiscard]] QString composeSettledLine(const QList<ThinkingRound>& rounds, qsizetype sources,
                                         const std::optional<QString>& durationLabel);
// `text` with the elapsed time: unchanged without a start or under 3 s; "text · 7s" under a
// minute; "text · 1:05" from a minute on. `elapsedMs` is cut to whole seconds.
[[nodiscard]] QString withElapsed(const QString& text, std::optional<qint64> elapsedMs);

} // namespace ReasoningLabels

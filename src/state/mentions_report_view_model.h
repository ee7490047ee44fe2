#pragma once

#include "utils/timestamp.h"

#include <QList>
#include <QMap>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>

// The one shape that the mentions screens draw, whether the mentions come from the live feed of
// the current window or from a finished mentions dossier. The screens assemble the view model;
// the readers here turn the pieces both sources carry into records. Immutable.

// Counts of one synthesis. Maps keep the order in which the service sent their keys.
struct MentionsCounters {
    QList<std::pair<QString, qint64>> byType = {};
    QList<std::pair<QString, qint64>> bySentiment = {};
    qint64 urgent = 0;

    // Entries whose value is a whole number, a real (truncated) or text holding a whole number;
    // others are dropped. "urgent" the same, 0 when it does not read. Never throws.
    [[nodiscard]] static MentionsCounters fromJson(const nlohmann::ordered_json& json);

    friend bool operator==(const MentionsCounters&, const MentionsCounters&) = default;
};

struct MentionsSynthesis {
    // Never empty.
    std::optional<QString> executiveSummary = {};
    std::optional<MentionsCounters> counters = {};
    std::optional<Timestamp> composedAt = {};

    // The live feed's synthesis value: its own "executiveSummary", else the one of its
    // "aiAnalysis"; counters from "aiAnalysis"."counters"; "composedAt" when it parses. A value
    // that is not an object gives the empty synthesis. Never throws.
    [[nodiscard]] static MentionsSynthesis fromLiveSynthesis(const nlohmann::ordered_json& value);
    // A dossier report's "aiAnalysis": its "executiveSummary" and "counters"; no composition
    // time. Never throws.
    [[nodiscard]] static MentionsSynthesis
    fromReportAiAnalysis(const nlohmann::ordered_json& value);

    [[nodiscard]] bool isEmpty() const { return !executiveSummary && !counters; }
};

// One mention to list. A live row fills platform, id, title, snippet, createdAt, sentiment and
// sourceUrl; a report row fills platform, author to sentiment, and sourceUrl.
struct MentionRowItem {
    QString platform;
    std::optional<QString> id = {};
    std::optional<QString> title = {};
    std::optional<QString> snippet = {};
    std::optional<Timestamp> createdAt = {};
    std::optional<QString> author = {};
    std::optional<QString> content = {};
    std::optional<QString> type = {};
    std::optional<qint64> relevanceScore = {};
    std::optional<QString> rationale = {};
    // Lower case.
    std::optional<QString> sentiment = {};
    // Never empty.
    std::optional<QString> sourceUrl = {};

    // One mention of the live feed. Never throws: values of another type read as absent (a
    // platform as empty text).
    [[nodiscard]] static MentionRowItem fromLiveJson(const nlohmann::ordered_json& json);
    // One enriched mention of a dossier report, its assessment under "mentionCharacter".
    // "platform" defaults to "news", "author" to "Unknown", "content" to empty text; a present
    // "platform", "author", "content", or assessment "type" or "rationale" that is not text
    // throws JsonReadError.
    [[nodiscard]] static MentionRowItem fromReportJson(const nlohmann::ordered_json& json);
    // A key for lists: the mention's id when it has one, else its address, else nothing (the
    // caller then keys by position).
    [[nodiscard]] std::optional<QString> rowKey() const;
};

struct MentionsReportViewModel {
    qint64 totalMentions = 0;
    // Only platforms with a count above 0.
    QMap<QString, qint64> byPlatform = {};
    QList<MentionRowItem> rows = {};
    // The date or window covered, as shown.
    QString dateLabel;
    std::optional<MentionsSynthesis> synthesis = {};
    // Shown where the synthesis would stand, for example while it is still being prepared.
    std::optional<QString> notice = {};
};

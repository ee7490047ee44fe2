#pragma once

#include "models/enriched_supporter.h"
#include "models/json_object.h"
#include "models/supporter_enums.h"
#include "utils/timestamp.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The wording and the small rules of the supporter screens: support levels and statuses as the
// lists and the edit page name them, support-link slugs, the counts of the stat row, the local
// search of loaded supporters, tag suggestions, the dates and initials of the cards and the
// message of their error cards.
namespace SupporterRules {

// "Sensitive", "Regular", "Full": the label on supporter lists.
[[nodiscard]] QString levelListLabel(SupportLevel level);
// The status's wire name, in capitals.
[[nodiscard]] QString statusLabel(SupporterStatus status);

// The level a relationship's category preselects on the edit page, as a wire value: "I" and
// "FULL" give "FULL", "SENSITIVE" gives "SENSITIVE", anything else "REGULAR"; any letter case.
[[nodiscard]] QString levelForCategory(const QString& category);
// The edit page's label of a wire value: "Sensitive", "Regular", "Full (Office)"; any other
// value unchanged.
[[nodiscard]] QString editLevelLabel(const QString& wire);
// The edit page's description of a wire value (empty for an unknown one).
[[nodiscard]] QString editLevelDescription(const QString& wire);

// The slug in a pasted support link or bare slug: the segment after "support" or "supporters",
// the only path segment of a link, or the text itself when it holds no "/" and no "."; none
// otherwise (blank text included).
[[nodiscard]] std::optional<QString> slugOf(const QString& text);

// The counts of the stat row from the metadata's "byLevel" map: Total is the sum of its values
// (each cut to a whole number), or `loaded` without a map.
struct LevelCounts {
    qint64 total = 0;
    qint64 sensitive = 0;
    qint64 regular = 0;
    qint64 full = 0;
};
[[nodiscard]] LevelCounts levelCounts(const std::optional<JsonObject>& metadata, qint64 loaded);

// "All tags", the tag itself, or "<n> tags".
[[nodiscard]] QString tagsFilterLabel(const QStringList& selected);

// The supporters whose name or e-mail holds `search`, letter case aside; the text is not trimmed,
// and an empty one keeps all.
[[nodiscard]] QList<EnrichedSupporter> matchingSupporters(const QList<EnrichedSupporter>& all,
                                                          const QString& search);

// The known tags, in their order, that hold the trimmed, lower-cased `typed` and that the
// supporter does not carry yet; none for a blank query.
[[nodiscard]] QStringList tagSuggestions(const QStringList& known, const QString& typed,
                                         const QStringList& carried);

// "Mar 5, 2025", from the date as it was read.
[[nodiscard]] QString joinedDate(const Timestamp& when);

// The associates card's initials: the first letters of the first two words, unchanged.
[[nodiscard]] QString initialsOf(const QString& name);
// The name's first character upper-cased, "?" for an empty name.
[[nodiscard]] QString initialOf(const QString& name);

// "<n> days ago" from one whole day, "<n> hours ago" from one whole hour, else "Just now".
[[nodiscard]] QString joinedAgo(const Timestamp& since, const Timestamp& now);

// The status that an associates filter key keeps ("confirmed", "pending", "suspended",
// "terminated", any case); none for "all" and unknown keys.
[[nodiscard]] std::optional<SupporterStatus> statusForFilterKey(const QString& key);

// The image bytes of a Base64 QR text; with `cutDataUrl`, a text that starts with "data:image"
// is read after its first comma. None for an empty or undecodable text.
[[nodiscard]] std::optional<QByteArray> qrBytes(const QString& base64, bool cutDataUrl);

// The message of an error card: the error, or "Something went wrong" when it is empty.
[[nodiscard]] QString errorMessage(const QString& error);

} // namespace SupporterRules

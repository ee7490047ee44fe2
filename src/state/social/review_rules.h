#pragma once

#include "models/review.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

// The rules of the reviews list and the review page: the filters, the row texts, the star tile,
// the snapshot entities and the header of one review. Pure functions of their inputs.
namespace ReviewRules {

// The tones of the design system's chips and marks (critical red, neutral and warning orange,
// success green, info blue).
enum class Tone { critical, neutral, warning, success, info };

// The state filter's keys and labels, in order: "drafted", "replied", "new", "all".
[[nodiscard]] const QList<std::pair<QString, QString>>& stateOptions();
// The label of a state key, "Drafted" for an unknown one.
[[nodiscard]] QString stateLabel(const QString& state);
// The empty state's title and message of a state filter (no message for "all").
[[nodiscard]] std::pair<QString, std::optional<QString>> emptyState(const QString& state);

// The providers of the list, in order: key and label.
[[nodiscard]] const QList<std::pair<QString, QString>>& providerOptions();
// The label of a provider key, none for an unknown one.
[[nodiscard]] std::optional<QString> providerLabel(const QString& provider);
// "All providers", the label, or the key itself.
[[nodiscard]] QString providerFilterLabel(const std::optional<QString>& provider);
// "Any rating" or "<n>-star".
[[nodiscard]] QString ratingFilterLabel(const std::optional<int>& rating);

// "replied" with a vendor response, else "drafted" with a draft, else "new".
[[nodiscard]] QString rowState(const Review& review);
// The star tile: "<n>★" for the rating clamped to 0..5, "—" for 0; 4 and up success, 1 or 2
// critical, otherwise neutral.
[[nodiscard]] QString starTileText(qint64 rating);
[[nodiscard]] Tone starTileTone(qint64 rating);
// Title, else subject name, else the provider's label, else "Review".
[[nodiscard]] QString rowTitle(const Review& review);
// The age of the vendor's update, else of its creation; "Never" without either.
[[nodiscard]] QString rowAge(const Review& review);
// "<author> · <age>", the author alone, or the age.
[[nodiscard]] QString rowSubtitle(const Review& review);
// White space folded; longer than 80 UTF-16 units: the first 80 without trailing blanks and "…".
[[nodiscard]] QString excerpt(const QString& body);
// The chip of a row: "Reply drafted" (info), "Replied" (success), or none.
[[nodiscard]] std::optional<std::pair<QString, Tone>> rowChip(const Review& review);

// "<n> reviews", then " · " with "<d> drafted" and "<r> replied" when above 0; "No reviews to
// show." without rows.
[[nodiscard]] QString listSummary(const QList<Review>& reviews);
// The snapshot entity of a row: "id", "provider", "rating", "title", "author", "subject",
// "state".
[[nodiscard]] nlohmann::ordered_json listEntity(const Review& review);

// --- One review --------------------------------------------------------------------------------

// Matched on the lower-cased key: "Google review", "App Store review", "Play Store review",
// else "Review".
[[nodiscard]] QString titleFallback(const QString& provider);
// "Google Business", "App Store", "Play Store", else the key as given.
[[nodiscard]] QString displayName(const QString& provider);
// The page's title: the subject name, else the provider's fallback.
[[nodiscard]] QString detailTitle(const Review& review);
// 2 or less critical, 3 warning, 4 and up success.
[[nodiscard]] Tone headerTone(qint64 rating);
// "★" n times and "☆" 5 − n times, n clamped to 0..5: the filled and the empty part.
[[nodiscard]] std::pair<QString, QString> starRow(qint64 rating);
// The display name, surface and territory (when not empty) joined by " · ".
[[nodiscard]] QString metaLine(const Review& review);
// "d MMM yyyy" of a time in local time; empty for none.
[[nodiscard]] QString dateText(const std::optional<Timestamp>& time);
// "— <author> · <date>", "— <author>", "— <date>" or empty.
[[nodiscard]] QString authorLine(const Review& review);

enum class NextStep { none, draft, noDraft };
// The draft card with a draft and no vendor reply text at all; the no-draft hint without
// either; else nothing.
[[nodiscard]] NextStep nextStep(const Review& review);
// A blank field posts no public reply.
[[nodiscard]] bool canApprove(const QString& fieldText);

// The snapshot entity of the review: "id", "provider", "subjectName", "rating", then "title",
// "body" and "responseText" when not blank.
[[nodiscard]] nlohmann::ordered_json detailEntity(const Review& review);

} // namespace ReviewRules

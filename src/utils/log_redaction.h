#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

// Masks secrets in what is logged. A name is sensitive when it equals "code" or "otp" or
// contains one of sensitiveNameFragments(), ignoring case.

// The value rendered as text with every sensitive member's value replaced by "***" and every
// text passed through redactSensitive. Maps render as "{key: value, ...}", lists as
// "[a, b]", texts without quotes; values nested deeper than 8 levels become "...". A null value
// gives an empty text.
[[nodiscard]] QString redactData(const nlohmann::ordered_json& value);

// The text with the value of every sensitive name followed by ":" or "=" replaced by ***. A
// quoted value is masked up to its closing quote; a bare one up to the next ",", "}", "]" or
// line end. Credentials under no such name are masked too: the value after "Bearer " (the word
// kept) and every JWT-shaped run ("eyJ…" "." "…" "." "…"). The program's one redactor: request
// lines, the log tail of reports and every recorded console line go through it. Masking a
// masked text changes nothing.
[[nodiscard]] QString redactSensitive(const QString& text);

// Compiles the patterns redactSensitive() uses on a thread of its own, once per process: called
// at launch, so that the first line that names a credential does not wait for them.
void prepareRedactionInBackground();

// Whether a member name is sensitive.
[[nodiscard]] bool isSensitiveName(const QString& name);

[[nodiscard]] const QStringList& sensitiveNameFragments();
[[nodiscard]] const QStringList& sensitiveExactNames();

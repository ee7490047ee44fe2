#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

// Masks secrets in what is logged. A name is sensitive when it equals one of
// sensitiveExactNames() or sensitiveAssignedNames() or contains one of sensitiveNameFragments(),
// ignoring case.

// The value rendered as text with every sensitive member's value replaced by "***" and every
// text passed through redactSensitive. Maps render as "{key: value, ...}", lists as
// "[a, b]", texts without quotes; values nested deeper than 8 levels become "...". A null value
// gives an empty text.
[[nodiscard]] QString redactData(const nlohmann::ordered_json& value);

// The text with the value of every sensitive name followed by ":" or "=" replaced by ***; a name
// of sensitiveAssignedNames() only counts before "=" or in quotes ("session=…", "\"session\": …",
// never "session: …"). A quoted value is masked up to its closing quote; a bare one up to the
// next ",", "}", "]" or line end. Credentials under no such name are masked too: the value after
// "Bearer " (the word kept), every JWT-shaped run ("eyJ…" "." "…" "." "…"), AWS access key ids
// ("AKIA" or "ASIA" and 16 capitals or digits) and the secrets just submitted
// (rememberSubmittedSecrets). The program's one redactor: request
// lines, the log tail of reports and every recorded console line go through it. Masking a
// masked text changes nothing.
[[nodiscard]] QString redactSensitive(const QString& text);

// The secrets of a request about to go out that its reply may echo (a key set-up's "Invalid API
// key sk-live-..."): the text values of the body's sensitive members, at any depth. From then
// on redactSensitive() also masks each of them wherever it stands, and any word of at least 8
// characters that the secret begins with (an echo cut short, "sk-live-12..."). Values shorter
// than 8 characters are not kept: they would mask ordinary words. The newest few are kept, in
// memory only, for the run. Any thread.
void rememberSubmittedSecrets(const nlohmann::ordered_json& body);
// Forgets them all (tests).
void forgetSubmittedSecrets();

// Compiles the patterns redactSensitive() uses on a thread of its own, once per process: called
// at launch, so that the first line that names a credential does not wait for them.
void prepareRedactionInBackground();

// Whether a member name is sensitive.
[[nodiscard]] bool isSensitiveName(const QString& name);

[[nodiscard]] const QStringList& sensitiveNameFragments();
[[nodiscard]] const QStringList& sensitiveExactNames();
[[nodiscard]] const QStringList& sensitiveAssignedNames();

#pragma once

#include "models/pending_action_texts.h"
#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// How a phone call placed for a decision draft went, read from the draft's "call" map afresh on
// each showing (nothing polls): a call still "dialing" more than 10 minutes after it went out is
// reported as unheard of.
namespace CallOutcome {

using Json = nlohmann::ordered_json;
using Tone = PendingActionTexts::Tone;

inline constexpr qint64 kStaleAfterSeconds = 600;

// "dialing" and its reference time ("dispatchedAt" when that key is present, else
// "requestedAt") parses and lies strictly more than 10 minutes before `now`.
[[nodiscard]] bool isStaleDialing(const Json& call, const Timestamp& now);
[[nodiscard]] Tone tone(const QString& status, bool stale);
[[nodiscard]] std::optional<QString> dispositionLabel(const QString& disposition);
[[nodiscard]] std::optional<QString> summary(const QString& status, const Json& call);
// The trimmed failure or block reason; never for a stale call.
[[nodiscard]] std::optional<QString> diagnostic(const QString& status, const Json& call,
                                                bool stale);

// Everything the card shows.
struct View {
    Tone tone = Tone::info;
    QString title;
    // A call still being dialled: the progress indicator beside the body.
    bool inProgress = false;
    std::optional<QString> body;
    std::optional<QString> diagnostic;
    // Empty: no transcript link.
    QString transcript;
    friend bool operator==(const View&, const View&) = default;
};
[[nodiscard]] View view(const Json& call, const Timestamp& now);

} // namespace CallOutcome

#pragma once

#include "models/cadence_adjustment.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <exception>
#include <optional>

class CommittedStreamRef;

// The cadence choices of a watched source in a strategy draft, their wording, and how the
// service's answer to a cadence change is read. Pure functions.
namespace SourceCadence {

// Once a day: the cadence of a stream that names none.
inline constexpr qint64 kDefaultMinutes = 1440;

struct Choice {
    QString label;
    qint64 minutes = 0;
};

// "Every 15 minutes" (15), "Hourly" (60), "A few times a day" (360), "Once a day" (1440).
[[nodiscard]] const QList<Choice>& choices();

// The stream's cadence, or once a day when it has none.
[[nodiscard]] qint64 initialMinutes(const CommittedStreamRef& stream);

// The cadence in words: "Not checking right now" below 1, a choice's label, whole hours as
// "Every 2 hours", else "Every 90 minutes" / "Every 1 minute".
[[nodiscard]] QString displayLabelForMinutes(qint64 minutes);

// What the service applied, from the reply to the cadence change.
struct Applied {
    qint64 minutes = 0;
    // The service's note when it changed what was asked for.
    std::optional<CadenceAdjustment> adjustment;
};

// None when the body is not a JSON object. "cadenceMinutes" reads as 60 when absent;
// "cadenceAdjustment" is kept when it is an object. Throws JsonReadError on wrong types.
[[nodiscard]] std::optional<Applied> readReply(const nlohmann::ordered_json& body);

// The message shown when a change failed: the non-blank "message" text of an error reply's JSON
// object body, else "Could not update — please try again.".
[[nodiscard]] QString failureMessage(const std::exception& error);

} // namespace SourceCadence

#pragma once

#include "state/strategist/source_cadence.h"

#include <QString>
#include <QtGlobal>

#include <qcorotask.h>

#include <optional>

namespace SourceCadence {

// What a cadence change came to. Neither member set: the service took the change but its reply
// could not be read (the caller keeps the cadence it asked for).
struct SaveOutcome {
    // What the service applied.
    std::optional<Applied> applied;
    // The change failed; the message to show (failureMessage).
    std::optional<QString> failure;
};

// Saves the cadence of input stream `streamId` on the service (PATCH) and reads the reply.
// Never throws: a failure, a reply of the wrong types included, comes back as `failure`.
[[nodiscard]] QCoro::Task<SaveOutcome> save(QString streamId, qint64 minutes);

} // namespace SourceCadence

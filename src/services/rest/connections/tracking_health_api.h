#pragma once

#include <QString>

#include <qcorotask.h>

// The two actions offered for an input stream that went quiet or broke. No state: callers keep
// one constant instance. Failures reach the caller; the stream id becomes one encoded path
// segment (an empty id, "." or ".." is refused before anything is sent).
class TrackingHealthApi final {
public:
    // PATCH "/bios/input-streams/<id>" with {"status": "PAUSED"}.
    [[nodiscard]] QCoro::Task<void> pause(QString streamId) const;
    // POST "/bios/input-streams/<id>/report-broken" without a body.
    [[nodiscard]] QCoro::Task<void> reportBroken(QString streamId) const;
};

#pragma once

#include <qcorotask.h>

// Client failure reports to the service. Placeholder for start-up: nothing is queued yet, so a
// flush has nothing to send.
class DiagnosticsReporter final {
public:
    DiagnosticsReporter() = delete;

    static QCoro::Task<void> flushQueued();
    [[nodiscard]] static int flushesRun();
};

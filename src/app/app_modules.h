#pragma once

#include <qcorotask.h>

#include <functional>

// Creates the dashboard orchestrator, registers it with the ServiceLocator and registers the
// home dashboard's card providers. Run once after the first frame; UI thread only. The
// orchestrator opens its card cache on its first use, not here.
class AppModules final {
public:
    // Overlapping calls share one start. A failed start reaches every caller and the next call
    // starts afresh; after a successful one, calls only print that they are skipping.
    static QCoro::Task<void> initialize();

    // Tests only: awaited right after the orchestrator is made; a hook that throws
    // fails the start there. An empty function removes it.
    static void setStartHookForTesting(std::function<QCoro::Task<void>()> hook);
    // Tests only: forgets a finished start, so the next call starts again.
    static void resetForTesting();

    AppModules() = delete;
};

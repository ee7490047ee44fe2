#pragma once

#include <qcorotask.h>

// The local video tools (encoder and probe). Placeholder until the media tooling lands: no
// tools are installed by the program yet, so there is nothing to update.
class VideoToolsManager final {
public:
    VideoToolsManager() = delete;

    // Never throws; failures are printed.
    static QCoro::Task<void> checkForUpdate();
};

#pragma once

#include <functional>

// Marks the building of a frame: a page that builds or rebuilds its widgets opens a scope for
// the time it does. App-wide holders that pages change while building (the floating composer
// session among them) put their notification off until the outermost scope closes, so their
// listeners never run in the middle of somebody's build. UI thread only.
class FrameBuildScope final {
public:
    FrameBuildScope();
    ~FrameBuildScope();
    FrameBuildScope(const FrameBuildScope&) = delete;
    FrameBuildScope& operator=(const FrameBuildScope&) = delete;

    // True while a scope is open and its post-frame callbacks have not started yet.
    [[nodiscard]] static bool isBuilding();
    // Runs the callback once the outermost open scope closes (at once when none is open). No
    // new frame is asked for: the one being built ends the scope.
    static void addPostFrameCallback(std::function<void()> callback);
};

#pragma once

#include <chrono>
#include <functional>
#include <memory>

// Starts the timers of a write lease (the renewal period and the retry after a failed
// renewal). The default runs QTimers on the calling thread; a test installs timers that fire by
// the scripted Clock instead, so that hours of renewals pass without waiting.
class LeaseTimers {
public:
    // A running timer; destroying it stops it.
    class Handle {
    public:
        virtual ~Handle() = default;
    };

    virtual ~LeaseTimers() = default;
    // Calls `fire` once `interval` has passed, then again every `interval` when `repeating`.
    [[nodiscard]] virtual std::unique_ptr<Handle>
    start(std::chrono::milliseconds interval, bool repeating, std::function<void()> fire) = 0;

    // QTimers owned by the handle.
    [[nodiscard]] static std::shared_ptr<LeaseTimers> qtTimers();
};

#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A timer of the screen-awareness components: started with an interval, once or repeating, and
// stopped; starting again replaces the running one. Tests hand the components scripted timers
// that fire when the test says.
class DesktopContextTimer {
public:
    virtual ~DesktopContextTimer() = default;

    virtual void start(std::chrono::milliseconds interval, bool repeating,
                       std::function<void()> fire) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
};

using DesktopContextTimerFactory = std::function<std::unique_ptr<DesktopContextTimer>()>;

// Timers on the event loop (QTimer).
[[nodiscard]] std::unique_ptr<DesktopContextTimer> makeDesktopContextTimer();

#pragma once

#include <QObject>

#include <chrono>
#include <functional>

// One-shot timers for the onboarding strips, behind an interface so that tests step through
// them without waiting. The system scheduler runs QTimers; a callback never runs after its
// context is destroyed or after cancel().
class OnboardingScheduler {
public:
    using Handle = quint64;
    virtual ~OnboardingScheduler() = default;

    // Non-zero.
    virtual Handle schedule(std::chrono::milliseconds delay, QObject* context,
                            std::function<void()> callback) = 0;
    // Unknown or finished handles are ignored.
    virtual void cancel(Handle handle) = 0;

    [[nodiscard]] static OnboardingScheduler& system();
};

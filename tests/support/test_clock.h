#pragma once

#include "utils/clock.h"

#include <QtGlobal>

#include <chrono>
#include <memory>

// Scripts Clock for the lifetime of the object and restores the system clock when destroyed.
// Only Clock moves: QTimers and the event loop still run on real time. One at a time.
class TestClock final {
public:
    // 2024-01-01T00:00:00Z.
    static constexpr qint64 kDefaultStartMicros = 1704067200LL * 1000000;

    explicit TestClock(qint64 startMicros = kDefaultStartMicros)
        : m_now(std::make_shared<qint64>(startMicros))
    {
        Clock::setOverride([now = m_now] { return *now; });
    }
    ~TestClock() { Clock::setOverride({}); }

    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void set(qint64 micros) { *m_now = micros; }
    void setSeconds(qint64 seconds) { *m_now = seconds * 1000000; }
    void advance(std::chrono::milliseconds by) { *m_now += by.count() * 1000; }
    void advance(qint64 milliseconds) { *m_now += milliseconds * 1000; }

    [[nodiscard]] qint64 nowMicros() const { return *m_now; }

private:
    // Shared with the installed override, which may be copied by Clock.
    std::shared_ptr<qint64> m_now;
};

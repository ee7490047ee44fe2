#pragma once

#include "services/engines/desktop_context_timer.h"

#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A screen-awareness timer that fires only when the test says.
class ScriptedDesktopContextTimer final : public DesktopContextTimer {
public:
    void start(std::chrono::milliseconds interval, bool repeating,
               std::function<void()> fire) override
    {
        this->interval = interval;
        this->repeating = repeating;
        m_fire = std::move(fire);
        active = true;
    }
    void stop() override { active = false; }
    [[nodiscard]] bool isActive() const override { return active; }

    // Runs what it was started with, as its time had come; a one-shot timer stops first. Only a
    // running timer fires.
    void fire()
    {
        QVERIFY2(active, "a timer that is not running cannot fire");
        active = repeating;
        auto fire = m_fire;
        fire();
    }

    std::chrono::milliseconds interval{0};
    bool repeating = false;
    bool active = false;

private:
    std::function<void()> m_fire;
};

// Makes the timers of the components under test and keeps track of them, oldest first. The
// timers belong to the components: the list is read only while they live.
class ScriptedDesktopContextTimers final {
public:
    [[nodiscard]] DesktopContextTimerFactory factory()
    {
        return [this] {
            auto timer = std::make_unique<ScriptedDesktopContextTimer>();
            m_timers.push_back(timer.get());
            return timer;
        };
    }

    // The running timer started with `interval`, or nullptr.
    [[nodiscard]] ScriptedDesktopContextTimer* running(std::chrono::milliseconds interval) const
    {
        for (ScriptedDesktopContextTimer* timer : m_timers) {
            if (timer->active && timer->interval == interval) {
                return timer;
            }
        }
        return nullptr;
    }

    [[nodiscard]] ScriptedDesktopContextTimer& at(std::size_t index) const
    {
        return *m_timers.at(index);
    }
    void clear() { m_timers.clear(); }

private:
    std::vector<ScriptedDesktopContextTimer*> m_timers;
};

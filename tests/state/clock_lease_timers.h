#pragma once

// Lease timers that fire by the scripted clock: advance() moves the clock on and fires, in time
// order, every timer that falls due on the way.

#include "support/test_clock.h"

#include "services/artifacts/lease_timers.h"
#include "utils/clock.h"

#include <algorithm>
#include <memory>
#include <vector>

class ClockLeaseTimers final : public LeaseTimers {
public:
    std::unique_ptr<Handle> start(std::chrono::milliseconds interval, bool repeating,
                                  std::function<void()> fire) override
    {
        auto entry = std::make_shared<Entry>();
        entry->due = Clock::nowMillis() + interval.count();
        entry->interval = interval.count();
        entry->repeating = repeating;
        entry->fire = std::move(fire);
        m_entries.push_back(entry);
        return std::make_unique<EntryHandle>(entry);
    }

    void advance(TestClock& clock, std::chrono::milliseconds by)
    {
        const qint64 target = Clock::nowMillis() + by.count();
        for (;;) {
            std::shared_ptr<Entry> next;
            for (const auto& entry : m_entries) {
                if (entry->alive && entry->due <= target && (!next || entry->due < next->due)) {
                    next = entry;
                }
            }
            if (!next) {
                break;
            }
            clock.set(next->due * 1000);
            if (next->repeating) {
                next->due += next->interval;
            } else {
                next->alive = false;
            }
            next->fire();
        }
        clock.set(target * 1000);
        std::erase_if(m_entries, [](const auto& entry) { return !entry->alive; });
    }

    // Timers still running.
    [[nodiscard]] int running() const
    {
        return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                              [](const auto& entry) { return entry->alive; }));
    }

private:
    struct Entry {
        qint64 due = 0;
        qint64 interval = 0;
        bool repeating = false;
        bool alive = true;
        std::function<void()> fire;
    };
    class EntryHandle final : public Handle {
    public:
        explicit EntryHandle(std::shared_ptr<Entry> entry)
            : m_entry(std::move(entry))
        {
        }
        ~EntryHandle() override { m_entry->alive = false; }

    private:
        std::shared_ptr<Entry> m_entry;
    };

    std::vector<std::shared_ptr<Entry>> m_entries;
};

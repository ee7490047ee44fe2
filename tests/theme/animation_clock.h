#pragma once

// Qt's animation clock in the test's hand: an animation's end without waiting it out. Only
// animations (QAbstractAnimation and its kin) move; timers and the event loop keep real time.

#include "../services/event_waits.h"

#include <QAbstractAnimation>

namespace AnimationClock {

// An animation driver whose time moves only when the test says so.
class SteppedDriver final : public QAnimationDriver {
public:
    [[nodiscard]] qint64 elapsed() const override { return m_elapsedMs; }
    void step(qint64 ms)
    {
        m_elapsedMs += ms;
        advance();
    }

private:
    qint64 m_elapsedMs = 0;
};

// Takes every animation of the thread that runs now to its end at once, then those that their
// ends start, round after round until none runs (at most `rounds`: an animation that loops for
// ever, such as a spinner, only moves on). An animation starts on the event loop's next turn, so
// each round first lets the queued work run.
inline void finishRunning(int rounds = 8)
{
    SteppedDriver driver;
    driver.install();
    for (int round = 0; round < rounds; ++round) {
        EventWaits::runQueued();
        if (!driver.isRunning()) {
            break;
        }
        driver.step(60'000);
    }
    driver.uninstall();
    EventWaits::runQueued();
}

} // namespace AnimationClock

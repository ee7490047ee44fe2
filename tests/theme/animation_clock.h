#pragma once

// Qt's animation clock in the test's hand. Only animations (QAbstractAnimation and its kin) move
// by it; timers and the event loop keep real time.

#include "../services/event_waits.h"

#include <QAbstractAnimation>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace AnimationClock {

// The animation driver of the thread while taken: it moves the animations on `pace` times as
// fast as real time (ticking every 16 ms, as Qt's own driver does), or with a pace of 0 only
// when jump() says so. What an animation shows on its way and where it ends stay the same; a
// check that waits for the end waits that much less.
class Driver final : public QAnimationDriver {
public:
    explicit Driver(int pace = 0)
        : m_pace(pace)
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(16);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { advance(); });
    }
    ~Driver() override { release(); }

    // Becomes the thread's animation driver until release(). One at a time.
    void take()
    {
        install();
        current() = this;
    }
    void release()
    {
        if (current() == this) {
            uninstall();
            current() = nullptr;
        }
    }
    // The driver taken now, or null.
    [[nodiscard]] static Driver*& current()
    {
        static Driver* taken = nullptr;
        return taken;
    }

    // Moves the running animations on by `ms` at once.
    void jump(qint64 ms)
    {
        m_jumpedMs += ms;
        advance();
    }

    // Counted from the start of the running spell: Qt adds it to where its clock stood then.
    [[nodiscard]] qint64 elapsed() const override
    {
        return (m_sinceStart.isValid() ? m_sinceStart.elapsed() * m_pace : 0) + m_jumpedMs;
    }

protected:
    void start() override
    {
        m_jumpedMs = 0;
        m_sinceStart.start();
        if (m_pace > 0) {
            m_tick.start();
        }
        QAnimationDriver::start();
    }
    void stop() override
    {
        m_tick.stop();
        QAnimationDriver::stop();
    }

private:
    int m_pace;
    qint64 m_jumpedMs = 0;
    QTimer m_tick;
    QElapsedTimer m_sinceStart;
};

// Takes every animation of the thread that runs now to its end at once, then those that their
// ends start, round after round until none runs (at most `rounds`: an animation that loops for
// ever, such as a spinner, only moves on). An animation starts on the event loop's next turn, so
// each round first lets the queued work run. Uses the driver taken, else one of its own.
inline void finishRunning(int rounds = 8)
{
    std::unique_ptr<Driver> own;
    Driver* driver = Driver::current();
    if (!driver) {
        own = std::make_unique<Driver>();
        own->take();
        driver = own.get();
    }
    for (int round = 0; round < rounds; ++round) {
        EventWaits::runQueued();
        if (!driver->isRunning()) {
            break;
        }
        driver->jump(60'000);
    }
    own.reset();
    EventWaits::runQueued();
}

} // namespace AnimationClock

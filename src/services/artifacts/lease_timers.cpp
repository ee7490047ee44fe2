#include "services/artifacts/lease_timers.h"

#include <QTimer>

namespace {

class QtLeaseTimerHandle final : public LeaseTimers::Handle {
public:
    QtLeaseTimerHandle(std::chrono::milliseconds interval, bool repeating,
                       std::function<void()> fire)
    {
        m_timer.setSingleShot(!repeating);
        m_timer.setInterval(interval);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(fire));
        m_timer.start();
    }

private:
    QTimer m_timer;
};

class QtLeaseTimers final : public LeaseTimers {
public:
    std::unique_ptr<Handle> start(std::chrono::milliseconds interval, bool repeating,
                                  std::function<void()> fire) override
    {
        return std::make_unique<QtLeaseTimerHandle>(interval, repeating, std::move(fire));
    }
};

} // namespace

std::shared_ptr<LeaseTimers> LeaseTimers::qtTimers()
{
    static const std::shared_ptr<LeaseTimers> timers = std::make_shared<QtLeaseTimers>();
    return timers;
}

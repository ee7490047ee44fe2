#include "state/onboarding/onboarding_scheduler.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

namespace {

class SystemOnboardingScheduler final : public OnboardingScheduler {
public:
    Handle schedule(std::chrono::milliseconds delay, QObject* context,
                    std::function<void()> callback) override
    {
        const Handle handle = ++m_next;
        auto* timer = new QTimer(context);
        timer->setSingleShot(true);
        m_timers.insert(handle, timer);
        QObject::connect(timer, &QTimer::timeout, timer,
                         [this, handle, timer, callback = std::move(callback)] {
                             m_timers.remove(handle);
                             timer->deleteLater();
                             callback();
                         });
        timer->start(delay);
        return handle;
    }

    void cancel(Handle handle) override
    {
        if (QPointer<QTimer> timer = m_timers.take(handle)) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    Handle m_next = 0;
    QHash<Handle, QPointer<QTimer>> m_timers;
};

} // namespace

OnboardingScheduler& OnboardingScheduler::system()
{
    static SystemOnboardingScheduler scheduler;
    return scheduler;
}

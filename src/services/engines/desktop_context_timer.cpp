#include "services/engines/desktop_context_timer.h"

#include <QTimer>

namespace {

class EventLoopTimer final : public DesktopContextTimer {
public:
    void start(std::chrono::milliseconds interval, bool repeating,
               std::function<void()> fire) override
    {
        m_timer.stop();
        m_timer.disconnect();
        m_timer.setSingleShot(!repeating);
        m_timer.setInterval(interval);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(fire));
        m_timer.start();
    }

    void stop() override { m_timer.stop(); }
    [[nodiscard]] bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<DesktopContextTimer> makeDesktopContextTimer()
{
    return std::make_unique<EventLoopTimer>();
}

#include "state/inbox/email_thread_controller.h"

#include "services/rest/messaging/reviews_inbox_service.h"
#include "utils/async_errors.h"

#include <utility>

EmailThreadController::EmailThreadController(QString threadKey, QObject* parent)
    : QObject(parent)
    , m_threadKey(std::move(threadKey))
{
}

void EmailThreadController::start()
{
    AsyncErrors::detach(load());
}

EmailThreadController::Phase EmailThreadController::phase() const
{
    if (!m_loaded) {
        return Phase::loading;
    }
    return m_detail ? Phase::content : Phase::missing;
}

QCoro::Task<void> EmailThreadController::load()
{
    auto outcome = co_await m_load.run([this] { return InboxService::getThread(m_threadKey); });
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        outcome.rethrow();
    }
    m_detail = std::move(outcome.value());
    m_loaded = true;
    Q_EMIT changed();
}

#include "services/engines/desktop_context_uploader.h"

#include "services/net/dio_client.h"
#include "services/rest/desktop_context/dio_desktop_context_api.h"
#include "services/stores/desktop_context_buffer.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/timestamp.h"

#include <QPointer>

#include <limits>
#include <variant>

namespace {

constexpr qint64 kMicrosPerDay = qint64(24) * 3600 * 1000000;

// Now minus the retention; the earliest time there is when the retention reaches past it.
Timestamp retentionCutoff(qint64 retentionDays)
{
    const qint64 now = Timestamp::now().toMicrosSinceEpoch();
    const qint64 limit = std::numeric_limits<qint64>::max() / kMicrosPerDay / 2;
    if (retentionDays > limit) {
        return Timestamp::fromMicrosSinceEpoch(std::numeric_limits<qint64>::min(), false);
    }
    if (retentionDays < -limit) {
        return Timestamp::fromMicrosSinceEpoch(std::numeric_limits<qint64>::max(), false);
    }
    return Timestamp::fromMicrosSinceEpoch(now - retentionDays * kMicrosPerDay, false);
}

} // namespace

DesktopContextUploader::DesktopContextUploader(DesktopContextBuffer& buffer, Seams seams,
                                               QObject* parent)
    : QObject(parent)
    , m_buffer(buffer)
    , m_post(std::move(seams.post))
    , m_ensureValidToken(std::move(seams.ensureValidToken))
{
    if (!m_post) {
        m_post = [](QString agentVersion, QList<DesktopContextEvent> events) {
            return DioDesktopContextApi().postEvents(std::move(agentVersion), std::move(events));
        };
    }
    if (!m_ensureValidToken) {
        m_ensureValidToken = [] { return DioClient::instance().ensureValidToken(); };
    }
    const DesktopContextTimerFactory timers =
        seams.timers ? seams.timers : DesktopContextTimerFactory(&makeDesktopContextTimer);
    m_periodic = timers();
    m_retry = timers();
}

DesktopContextUploader::~DesktopContextUploader() = default;

void DesktopContextUploader::setOnAuthLost(std::function<void()> callback)
{
    m_onAuthLost = std::move(callback);
}

void DesktopContextUploader::setOnUploaded(std::function<void(const IngestBatchResult&)> callback)
{
    m_onUploaded = std::move(callback);
}

void DesktopContextUploader::enqueue(DesktopContextEvent event)
{
    const QPointer<DesktopContextUploader> self(this);
    AsyncErrors::detach(
        [](QPointer<DesktopContextUploader> self, DesktopContextEvent event) -> QCoro::Task<void> {
            QCoro::Task<qint64> storing = self->m_buffer.push(std::move(event));
            co_await std::move(storing);
            if (self && self->m_buffer.length() >= kBatchSize) {
                self->startDetachedFlush();
            }
        }(self, std::move(event)));
}

void DesktopContextUploader::start()
{
    m_stopped = false;
    m_periodic->start(kFlushPeriod, true, [this] { startDetachedFlush(); });
}

void DesktopContextUploader::stop()
{
    m_stopped = true;
    m_periodic->stop();
    m_retry->stop();
    m_posts.cancelAll();
}

void DesktopContextUploader::dispose()
{
    m_disposed = true;
    stop();
}

void DesktopContextUploader::startDetachedFlush()
{
    AsyncErrors::detach(flushNow());
}

QCoro::Task<void> DesktopContextUploader::flushNow()
{
    if (m_flushing || !mayUpload()) {
        co_return;
    }
    const QPointer<DesktopContextUploader> self(this);
    m_flushing = true;
    try {
        while (self && self->mayUpload() && self->m_buffer.length() > 0) {
            QCoro::Task<bool> batch = flushOneBatch();
            const bool goOn = co_await std::move(batch);
            if (!goOn) {
                break;
            }
        }
    } catch (...) {
        if (self) {
            self->m_flushing = false;
        }
        throw;
    }
    if (self) {
        self->m_flushing = false;
    }
}

QCoro::Task<bool> DesktopContextUploader::flushOneBatch()
{
    const QPointer<DesktopContextUploader> self(this);
    qint64 size = kBatchSize;
    while (true) {
        QCoro::Task<QList<DesktopContextBuffer::Entry>> peeking = m_buffer.peekBatch(size);
        const QList<DesktopContextBuffer::Entry> batch = co_await std::move(peeking);
        if (!self) {
            co_return false;
        }
        if (batch.isEmpty() || !mayUpload()) {
            co_return false;
        }
        QList<qint64> keys;
        QList<DesktopContextEvent> events;
        for (const auto& [key, event] : batch) {
            keys.append(key);
            events.append(event);
        }
        QCoro::Task<std::optional<IngestOutcome>> posting = post(events);
        std::optional<IngestOutcome> sent = co_await std::move(posting);
        if (!self || !sent) {
            co_return false;
        }
        IngestOutcome outcome = std::move(*sent);

        if (std::holds_alternative<IngestUnauthorized>(outcome)) {
            QCoro::Task<bool> checking = m_ensureValidToken();
            const bool valid = co_await std::move(checking);
            if (!self || !mayUpload()) {
                co_return false;
            }
            if (valid) {
                QCoro::Task<std::optional<IngestOutcome>> again = post(events);
                std::optional<IngestOutcome> resent = co_await std::move(again);
                if (!self || !resent) {
                    co_return false;
                }
                outcome = std::move(*resent);
            }
            if (!std::holds_alternative<IngestSuccess>(outcome)) {
                m_authLost = true;
                debugPrint(lcDesktopContext(),
                           QStringLiteral("[DesktopContextUploader] 401 survived retry — "
                                          "pausing (AUTH_LOST)"));
                if (m_onAuthLost) {
                    m_onAuthLost();
                }
                co_return false;
            }
        }

        if (auto* success = std::get_if<IngestSuccess>(&outcome)) {
            QCoro::Task<void> removing = m_buffer.remove(keys);
            co_await std::move(removing);
            if (!self) {
                co_return false;
            }
            resetBackoff();
            QCoro::Task<void> echo = applySuccessfulEcho(success->result);
            co_await std::move(echo);
            co_return true;
        }
        if (const auto* rejected = std::get_if<IngestRejected>(&outcome)) {
            // Time-outs and rate limits say "later", not "never".
            if (rejected->statusCode == 408 || rejected->statusCode == 429) {
                scheduleBackoffRetry();
                co_return false;
            }
            debugPrint(lcDesktopContext(),
                       QStringLiteral("[DesktopContextUploader] dropping poison-pill batch "
                                      "(status=%1, size=%2)")
                           .arg(rejected->statusCode)
                           .arg(batch.size()));
            QCoro::Task<void> dropping = m_buffer.remove(keys);
            co_await std::move(dropping);
            co_return true;
        }
        if (std::holds_alternative<IngestPayloadTooLarge>(outcome)) {
            if (batch.size() > 1) {
                size = std::max<qint64>(1, batch.size() / 2);
                continue;
            }
            debugPrint(lcDesktopContext(),
                       QStringLiteral("[DesktopContextUploader] dropping poison-pill event "
                                      "(413 at batch size 1): key=%1")
                           .arg(keys.first()));
            QCoro::Task<void> dropping = m_buffer.remove(keys);
            co_await std::move(dropping);
            co_return true;
        }
        // No reply, a server error or a reply of another shape.
        scheduleBackoffRetry();
        co_return false;
    }
}

QCoro::Task<std::optional<IngestOutcome>>
DesktopContextUploader::post(QList<DesktopContextEvent> events)
{
    // Only the scope is touched once the post has been sent: the uploader may be gone by then.
    QCoro::Task<RequestOutcome<IngestOutcome>> posting = m_posts.run(
        [post = m_post, events = std::move(events)] { return post(kAgentVersion, events); });
    RequestOutcome<IngestOutcome> outcome = co_await std::move(posting);
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        outcome.rethrow();
    }
    co_return std::move(outcome.value());
}

QCoro::Task<void> DesktopContextUploader::applySuccessfulEcho(IngestBatchResult result)
{
    const QPointer<DesktopContextUploader> self(this);
    if (m_onUploaded) {
        m_onUploaded(result);
    }
    if (!self) {
        co_return;
    }
    QCoro::Task<void> purging = m_buffer.purgeOlderThan(retentionCutoff(result.retentionDays()));
    co_await std::move(purging);
}

void DesktopContextUploader::scheduleBackoffRetry()
{
    m_retry->stop();
    const std::chrono::seconds delay = kBackoff.at(m_backoffStep);
    if (m_backoffStep + 1 < kBackoff.size()) {
        ++m_backoffStep;
    }
    m_retry->start(delay, false, [this] {
        if (mayUpload()) {
            startDetachedFlush();
        }
    });
}

void DesktopContextUploader::resetBackoff()
{
    m_backoffStep = 0;
    m_retry->stop();
}

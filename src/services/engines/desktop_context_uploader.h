#pragma once

#include "models/desktop_context_event.h"
#include "models/desktop_context_ingest.h"
#include "services/engines/desktop_context_timer.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <qcorotask.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class DesktopContextBuffer;

// Moves captured events from the on-disk buffer to the service in batches of 20: every 60 s
// between start() and stop(), as soon as 20 events wait, and after failures on the back-off
// schedule 5, 15, 45, 120, 300 s, then every 900 s. One flush at a time; a flush asked for while
// one runs is dropped. What each reply means for the batch:
// - success: the batch leaves the buffer, the back-off starts again at 5 s, the echoed
//   preferences go to onUploaded, and events older than the echoed retention are purged;
// - no reply, a server error, an unreadable reply, 408 or 429: the batch stays, a retry is
//   scheduled;
// - another 4xx: the batch is dropped (it would be refused again) and the next one goes;
// - 413: the same oldest events are tried in halves down to one, and a single event still too
//   large is dropped;
// - 401: after the token check the batch is posted once more; when that fails too, uploading
//   stops until clearAuthLost() and onAuthLost is called.
// stop() ends uploading until the next start(): the post in flight is aborted (its batch stays,
// as if it had not been sent), no further batch goes, and the waiting events stay in the buffer.
// UI thread only.
class DesktopContextUploader final : public QObject {
    Q_OBJECT
public:
    static inline const QString kAgentVersion = QStringLiteral("unknown");
    static constexpr qint64 kBatchSize = 20;
    static constexpr std::chrono::seconds kFlushPeriod{60};
    static constexpr std::array<std::chrono::seconds, 6> kBackoff{
        std::chrono::seconds(5),   std::chrono::seconds(15),  std::chrono::seconds(45),
        std::chrono::seconds(120), std::chrono::seconds(300), std::chrono::seconds(900)};

    using PostEvents = std::function<QCoro::Task<IngestOutcome>(QString agentVersion,
                                                                QList<DesktopContextEvent> events)>;
    using TokenCheck = std::function<QCoro::Task<bool>()>;

    // What the uploader reaches outside itself; empty members take the real ones (the
    // desktop-context API, the HTTP client's token check, event-loop timers).
    struct Seams {
        PostEvents post;
        TokenCheck ensureValidToken;
        DesktopContextTimerFactory timers;
    };

    explicit DesktopContextUploader(DesktopContextBuffer& buffer, Seams seams = {},
                                    QObject* parent = nullptr);
    ~DesktopContextUploader() override;

    // Called when authorisation is lost for good (the service pauses with "auth_lost").
    void setOnAuthLost(std::function<void()> callback);
    // Called with the preferences every successful upload echoes.
    void setOnUploaded(std::function<void(const IngestBatchResult&)> callback);

    // Stores the event without waiting; once stored, starts a flush when 20 or more wait.
    void enqueue(DesktopContextEvent event);
    // Starts the flush every 60 s, replacing one running, and lets flushes go again after stop().
    void start();
    // Stops the periodic flush and the pending retry, aborts the post in flight and keeps every
    // flush from going on or starting until start().
    void stop();
    // Stops for good: a disposed uploader never flushes again.
    void dispose();

    // Uploads until the buffer is empty or a batch cannot go. Does nothing while a flush runs,
    // while stopped, after authorisation was lost or once disposed. Does not open the buffer:
    // events of an earlier run go once the first event of this run is stored. A failure of the
    // buffer ends the flush and reaches the caller.
    [[nodiscard]] QCoro::Task<void> flushNow();

    [[nodiscard]] bool isFlushing() const { return m_flushing; }
    // Uploading stopped after a 401 that survived the token check.
    [[nodiscard]] bool isPausedForAuthLost() const { return m_authLost; }
    // Lets uploading go on, once the user is signed in again.
    void clearAuthLost() { m_authLost = false; }

private:
    [[nodiscard]] QCoro::Task<bool> flushOneBatch();
    // Posts the events under m_posts, so that stop() aborts the post; nothing when it was.
    [[nodiscard]] QCoro::Task<std::optional<IngestOutcome>> post(QList<DesktopContextEvent> events);
    [[nodiscard]] bool mayUpload() const { return !m_stopped && !m_authLost && !m_disposed; }
    [[nodiscard]] QCoro::Task<void> applySuccessfulEcho(IngestBatchResult result);
    void scheduleBackoffRetry();
    void resetBackoff();
    void startDetachedFlush();

    DesktopContextBuffer& m_buffer;
    PostEvents m_post;
    TokenCheck m_ensureValidToken;
    std::unique_ptr<DesktopContextTimer> m_periodic;
    std::unique_ptr<DesktopContextTimer> m_retry;
    // The post in flight.
    RequestScope m_posts;
    std::size_t m_backoffStep = 0;
    bool m_flushing = false;
    bool m_stopped = false;
    bool m_authLost = false;
    bool m_disposed = false;
    std::function<void()> m_onAuthLost;
    std::function<void(const IngestBatchResult&)> m_onUploaded;
};

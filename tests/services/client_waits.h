#pragma once

// Waits on what the shared client does instead of a fixed time. A check that a late answer
// changed nothing waits for that answer's end; a check that nothing was sent waits for a request
// of its own that must arrive after anything sent before it; then it looks.

#include "event_waits.h"
#include "support/fake_service.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "utils/http_access.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>

namespace ClientWaits {

// True when the shared client has no reply in flight. Its replies are children of its network
// access until they are deleted, some time after they finish.
[[nodiscard]] inline bool clientIdle()
{
    const auto replies =
        DioClient::instance().network().findChildren<HttpReply*>(Qt::FindDirectChildrenOnly);
    for (const HttpReply* reply : replies) {
        if (!reply->isFinished()) {
            return false;
        }
    }
    return true;
}

// Counts the replies of a network access that have finished (answered, failed, cut or aborted),
// by the path of their address as sent (percent-encoded, no query). By default it watches the
// shared client that is current when it is made.
class FinishedReplies final {
public:
    explicit FinishedReplies(HttpAccess& network = DioClient::instance().network())
    {
        QObject::connect(&network, &HttpAccess::finished, m_context.get(),
                         [counts = m_counts](HttpReply* reply) {
                             ++(*counts)[reply->url().path(QUrl::FullyEncoded)];
                         });
    }

    [[nodiscard]] int count(const QString& path) const { return m_counts->value(path); }

    // Waits until `replies` replies to `path` have finished and their callers have gone on with
    // the answers: the manager announces a reply's end just before the reply's own finished(),
    // which resumes the awaiting caller, and what that caller posts is delivered before this
    // returns. False when `timeoutMs` passed first.
    [[nodiscard]] bool waitFor(const QString& path, int replies, int timeoutMs = 5000) const
    {
        if (!EventWaits::waitFor([&] { return count(path) >= replies; }, timeoutMs)) {
            return false;
        }
        EventWaits::runQueued();
        return true;
    }

private:
    std::shared_ptr<QHash<QString, int>> m_counts = std::make_shared<QHash<QString, int>>();
    // Owns the connection: it ends with the watcher.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};

namespace detail {
inline QCoro::Task<void> send(QString path, std::shared_ptr<bool> done)
{
    try {
        co_await DioClient::instance().request(HttpRequest::get(path));
    } catch (...) {
    }
    *done = true;
}
} // namespace detail

// The path of the request roundTrip() sends; leave it out when looking at what the code sent.
inline const QString kRoundTripPath = QStringLiteral("/test/round-trip");

// Whether roundTrip() also waits for the end of the client's other replies. A client that holds
// a stream open (a silent dashboard stream) never gets there: leave them running then.
enum class OtherReplies { waitForTheirEnd, leaveRunning };

// Sends one request of its own through the shared client and returns once it is answered (and,
// unless told otherwise, the client has nothing else in flight). A request the code under test
// started before the call has gone through the same steps of the client ahead of it, so it has
// reached `fake` by then. False when that took longer than `timeoutMs`.
[[nodiscard]] inline bool roundTrip(FakeService& fake,
                                    OtherReplies others = OtherReplies::waitForTheirEnd,
                                    int timeoutMs = 5000)
{
    fake.on("GET", kRoundTripPath, FakeService::Reply::empty(204));
    auto done = std::make_shared<bool>(false);
    detail::send(kRoundTripPath, done);
    const bool answered = EventWaits::waitFor(
        [&] { return *done && (others == OtherReplies::leaveRunning || clientIdle()); }, timeoutMs);
    EventWaits::runQueued();
    return answered;
}

// What `fake` recorded but the round trips of roundTrip().
[[nodiscard]] inline QList<FakeService::RecordedRequest> codeRequests(const FakeService& fake)
{
    QList<FakeService::RecordedRequest> out;
    for (const auto& request : fake.requests()) {
        if (request.path != kRoundTripPath) {
            out.append(request);
        }
    }
    return out;
}

// Waits until the shared client has no reply in flight and nothing posted starts another one;
// for a clean-up that must not leave a request behind for the next test.
[[nodiscard]] inline bool settleClient(int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (!EventWaits::waitFor(clientIdle, int(deadline.remainingTime()))) {
            return false;
        }
        EventWaits::runQueued();
        if (clientIdle()) {
            return true;
        }
    }
}

} // namespace ClientWaits

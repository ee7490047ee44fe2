#pragma once

#include "support/await_task.h"
#include "support/fake_service.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"

#include <QCoreApplication>
#include <QTest>

#include <qcorotask.h>

namespace TestAwait {

// The path of the request that repliesRead() sends; the service records it like any other.
inline const QString kRepliesReadPath = QStringLiteral("/replies-read");

// One GET of kRepliesReadPath through the shared client, started at once; ends with its answer,
// whatever it is. A request that the client sent before it reaches the service first.
inline QCoro::Task<void> markerRequest()
{
    HttpRequest request = HttpRequest::get(kRepliesReadPath);
    request.suppressErrorToast = true;
    try {
        co_await DioClient::instance().request(std::move(request));
    } catch (...) {
        // Any answer will do, a refusal too.
    }
}

// Waits until `service` has sent every reply to the requests it has recorded (or lost them with
// a connection the client closed), then sends one request of its own through the shared client
// and waits for its answer, whatever it is: the client reads the replies that came before it
// first, and a request that the page sent before this one has reached the service. What the
// replies changed, and that nothing else was asked for, can be checked then, with no wait for a
// while. A request that the client sends only once it has read one of those replies is not
// covered: wait for that one by name first.
// False when the replies were still on their way after `limitMs`.
inline bool repliesRead(FakeService& service, int limitMs = 5000)
{
    // What the steps before left queued first (a layout pass, a resumed task): the requests it
    // sends go out before this one.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (!QTest::qWaitFor([&service] { return service.repliesUnderWay() == 0; }, limitMs)) {
        return false;
    }
    awaitTask(markerRequest());
    return true;
}

} // namespace TestAwait

#pragma once

#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/loopback_service_host.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>

// The loopback service for the REST services of the chat.
using ChatRestTestHost = LoopbackServiceHost;

namespace ChatRestTest {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

// A scripted body as sent: JSON when it opens an object or a list, else plain text; no body
// for the empty text.
inline Reply replyOf(int status, const QByteArray& body)
{
    if (body.isEmpty()) {
        return Reply::empty(status);
    }
    return Reply::bytes(body, status, LoopbackTest::contentTypeOf(body));
}

// Runs the task and gives the error it raised as E, or nothing when it completed or raised
// another type (which then fails the test).
template <class E, class T> std::optional<E> raised(QCoro::Task<T> task)
{
    try {
        TestAwait::awaitTask(std::move(task));
    } catch (const E& error) {
        return error;
    }
    return std::nullopt;
}

using LoopbackTest::linesStartingWith;

} // namespace ChatRestTest

#pragma once

#include "support/await_task.h"
#include "support/fake_service.h"

#include "config/env_config.h"
#include "services/dio_client.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>

// The loopback service behind every host, with a fresh shared client that is not initialised
// (no hooks, no toasts, no token). For the REST services of the chat.
class ChatRestTestHost final {
public:
    ChatRestTestHost()
    {
        m_listening = fake.listen();
        const QString base = fake.baseUrl();
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        DioClient::resetForTesting();
    }
    ~ChatRestTestHost()
    {
        EnvConfig::setHostOverridesForTesting({});
        DioClient::resetForTesting();
    }
    ChatRestTestHost(const ChatRestTestHost&) = delete;
    ChatRestTestHost& operator=(const ChatRestTestHost&) = delete;

    [[nodiscard]] bool isListening() const { return m_listening; }

    FakeService fake;

private:
    bool m_listening = false;
};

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
    const QByteArray type = body.startsWith('{') || body.startsWith('[')
                                ? QByteArray("application/json")
                                : QByteArray("text/plain");
    return Reply::bytes(body, status, type);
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

inline QStringList linesStartingWith(const QStringList& lines, const QString& prefix)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix)) {
            found.append(line);
        }
    }
    return found;
}

} // namespace ChatRestTest

#pragma once

// Shared set-up of the chat controller's tests: the shared client's fixture (fake service behind
// every host, signed in with valid tokens) and helpers that script conversations and streamed
// replies.

#include <nlohmann/json.hpp>

#include "services/tst_dio_client_support.h"

#include "state/chat/chat_controller.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

namespace ChatTestSupport {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

inline QByteArray sse(const Json& event)
{
    return QByteArray("data: ") + QByteArray::fromStdString(event.dump()) + '\n';
}

// One chunk per event, then "[DONE]".
inline FakeService::Reply streamOf(const QList<Json>& events)
{
    QList<FakeService::Chunk> chunks;
    for (const auto& event : events) {
        chunks.append({sse(event)});
    }
    chunks.append({QByteArray("data: [DONE]\n")});
    return FakeService::Reply::stream(chunks, 200, "text/event-stream");
}

inline Json messageJson(const QString& id, const QString& role, const QString& content,
                        const Timestamp& createdAt, Json metadata = Json::object())
{
    metadata["role"] = role.toStdString();
    return Json{{"id", id.toStdString()},
                {"conversationId", "c-1"},
                {"content", content.toStdString()},
                {"type", "TEXT"},
                {"direction", role == QLatin1String("user") ? "OUTBOUND" : "INBOUND"},
                {"status", "ACTIVE"},
                {"metadata", std::move(metadata)},
                {"createdAt", createdAt.toUtc().toIso8601().toStdString()}};
}

inline Json conversationJson(const QString& id, Json messages,
                             std::optional<qint64> total = std::nullopt)
{
    Json body{{"id", id.toStdString()},
              {"userId", "u-1"},
              {"title", "Plans"},
              {"messages", std::move(messages)}};
    if (total) {
        body["totalMessages"] = *total;
    }
    return body;
}

inline QStringList contents(const QList<Message>& messages)
{
    QStringList out;
    for (const auto& message : messages) {
        out.append(message.content());
    }
    return out;
}

// Call from init() and cleanup().
class Env {
public:
    bool setUp()
    {
        m_fixture.setUp();
        if (!m_fixture.ok()) {
            return false;
        }
        m_fixture.storeTokens(QStringLiteral("tok-chat"), QStringLiteral("tok-refresh"), 3600'000);
        chat = std::make_unique<ChatController>();
        return true;
    }
    void tearDown()
    {
        chat.reset();
        m_fixture.tearDown();
    }

    FakeService& fake() { return m_fixture.fake(); }

    // Serves "/conversations/c-1" with these messages.
    void serveConversation(Json messages)
    {
        fake().on("GET", QStringLiteral("/conversations/c-1"),
                  FakeService::Reply::json(conversationJson("c-1", std::move(messages))));
    }
    // Serves it and opens it.
    void openConversation(Json messages)
    {
        serveConversation(std::move(messages));
        TestAwait::awaitTask(chat->initializeConversation(QStringLiteral("c-1")));
    }
    DioTestSupport::Fixture& fixture() { return m_fixture; }

    // The body of the n-th turn posted.
    Json turnBody(int index = 0)
    {
        return fake().requestsTo("POST", QStringLiteral("/conversation/respond")).at(index).json();
    }

    std::unique_ptr<ChatController> chat;

private:
    DioTestSupport::Fixture m_fixture;
};

} // namespace ChatTestSupport

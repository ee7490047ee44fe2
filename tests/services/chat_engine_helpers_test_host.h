#pragma once

#include "chat_rest_test_host.h"

#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "utils/timestamp.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <memory>

// The loopback service behind every host, an access token in an in-memory secure store and
// temporary preferences: what a chat engine needs to talk to the fake service.
class ChatEngineTestHost final {
public:
    ChatEngineTestHost()
    {
        auto store = std::make_unique<MemorySecureStore>();
        m_store = store.get();
        SecureStore::setInstance(std::move(store));
        (void)TestAwait::awaitTask(
            m_store->write(SessionKeys::accessToken, QStringLiteral("tok-1")));
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
    }
    ~ChatEngineTestHost() { PreferencesStore::instance().clear(); }
    ChatEngineTestHost(const ChatEngineTestHost&) = delete;
    ChatEngineTestHost& operator=(const ChatEngineTestHost&) = delete;

    // Serves GET "/conversations/<id>" with these messages.
    void serveConversation(const QString& id, const nlohmann::ordered_json& messages)
    {
        rest.fake.on("GET", "/conversations/" + id,
                     FakeService::Reply::json(nlohmann::ordered_json{
                         {"id", id.toStdString()}, {"title", "T"}, {"messages", messages}}));
    }

    ChatRestTestHost rest;

private:
    QTemporaryDir m_dir;
    MemorySecureStore* m_store = nullptr;
};

namespace ChatEngineTest {

using Json = nlohmann::ordered_json;

inline std::string nowIso()
{
    return Timestamp::nowUtc().toIso8601().toStdString();
}

inline Json userMessage(const char* id, const char* text)
{
    return Json{{"id", id},
                {"conversationId", "c1"},
                {"content", text},
                {"direction", "OUTBOUND"},
                {"createdAt", nowIso()}};
}

inline Json progressMessage(const char* id, const char* text)
{
    return Json{{"id", id},
                {"conversationId", "c1"},
                {"content", text},
                {"direction", "INBOUND"},
                {"messageType", "progress"},
                {"metadata", {{"type", "progress"}, {"broadcastProgress", true}}},
                {"createdAt", nowIso()}};
}

inline Json interruptMessage(const char* id, const char* interruptId, const char* payloadKind)
{
    return Json{{"id", id},
                {"conversationId", "c1"},
                {"content", "Please decide"},
                {"direction", "INBOUND"},
                {"messageType", "interrupt"},
                {"metadata",
                 {{"type", "interrupt"},
                  {"interruptId", interruptId},
                  {"interruptStatus", "PENDING"},
                  {"payloadKind", payloadKind}}},
                {"createdAt", nowIso()}};
}

// A reply stream that ends at once.
inline FakeService::Reply doneStream()
{
    return FakeService::Reply::stream({{QByteArray("data: [DONE]\n\n")}}, 200, "text/event-stream");
}

} // namespace ChatEngineTest

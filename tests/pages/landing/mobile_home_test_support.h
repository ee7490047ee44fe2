#pragma once

#include "support/fake_service.h"

#include "models/user.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <string>

// The dashboard stream as the home tests script it.
namespace MobileHomeTest {

inline QByteArray event(const char* name, const nlohmann::ordered_json& data)
{
    return QByteArray("event: ") + name + "\ndata: " + QByteArray::fromStdString(data.dump()) +
           "\n\n";
}

// A "module-update" of `module` whose card is titled `title`.
inline QByteArray moduleUpdate(const char* module, const char* title,
                               const char* shapeId = nullptr, const char* hash = "h1",
                               bool resync = false, const char* summary = nullptr)
{
    nlohmann::ordered_json update{
        {"module", module},
        {"data",
         {{"title", title},
          {"summary", summary ? std::string(summary) : std::string("Summary of ") + title},
          {"metadata", {{"supportsResync", resync}}}}},
        {"hash", hash},
        {"computedAt", "2024-01-01T00:00:00Z"}};
    if (shapeId) {
        update["shapeId"] = shapeId;
    }
    return event("module-update", update);
}

// The stream's reply: `events`, then "complete".
inline FakeService::Reply streamOf(const QByteArray& events)
{
    return FakeService::Reply::bytes(events + "event: complete\ndata: {}\n\n", 200,
                                     "text/event-stream");
}

// The signed-in user of the home tests.
inline std::optional<User> sampleUser()
{
    return User(User::Fields{.id = QStringLiteral("u-1"),
                             .email = QStringLiteral("ada@example.org"),
                             .name = QStringLiteral("Ada Lovelace")});
}

} // namespace MobileHomeTest

#pragma once

#include "support/fake_service.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <string>

// Replies of GET "/conversations" for tests of the conversation list.
namespace ConversationPages {

using Json = nlohmann::ordered_json;

// A conversation "Title <id>" updated at `updatedAt` (ISO-8601), with one message when
// `lastMessage` is not empty.
inline Json conversation(const QString& id, const QString& updatedAt = "2024-01-01T00:00:00Z",
                         const QString& lastMessage = {})
{
    Json c{{"id", id.toStdString()},
           {"title", ("Title " + id).toStdString()},
           {"source", "USER_INITIATED"},
           {"updatedAt", updatedAt.toStdString()}};
    if (!lastMessage.isEmpty()) {
        c["messages"] = Json::array({{{"id", ("m-" + id).toStdString()},
                                      {"conversationId", id.toStdString()},
                                      {"content", lastMessage.toStdString()},
                                      {"direction", "OUTBOUND"},
                                      {"createdAt", updatedAt.toStdString()}}});
    }
    return c;
}

// The paged body {"data": {"items": [...], "pagination": {...}}}.
inline Json page(const Json& items, qint64 page = 1, bool hasNext = false)
{
    return {{"data",
             {{"items", items},
              {"pagination",
               {{"page", page},
                {"limit", 25},
                {"total", qint64(items.size())},
                {"totalPages", hasNext ? page + 1 : page},
                {"hasNext", hasNext},
                {"hasPrevious", page > 1}}}}}};
}

inline Json items(const QStringList& ids)
{
    Json list = Json::array();
    for (const QString& id : ids) {
        list.push_back(conversation(id));
    }
    return list;
}

inline FakeService::Reply reply(const QStringList& ids, qint64 pageNumber = 1, bool hasNext = false)
{
    return FakeService::Reply::json(page(items(ids), pageNumber, hasNext));
}

} // namespace ConversationPages

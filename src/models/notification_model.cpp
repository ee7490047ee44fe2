#include "models/notification_model.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

NotificationModel NotificationModel::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    Fields f;
    const nlohmann::ordered_json* id = find(json, "id");
    if (id) {
        f.id = textForm(*id);
        f.hasId = true;
    }
    f.title = strictText(json, "title");
    f.body = strictText(json, "body");
    const char* timeKey = find(json, "timestamp") ? "timestamp" : "createdAt";
    if (const std::optional<Timestamp> time = strictTime(json, timeKey)) {
        f.timestamp = *time;
    }
    if (find(json, "read")) {
        f.isRead = strictFlag(json, "read");
    } else if (find(json, "isRead")) {
        f.isRead = strictFlag(json, "isRead");
    } else {
        f.isRead = find(json, "readAt") != nullptr;
    }
    f.data = JsonObject::strictCopyOf(json, "data");
    return NotificationModel(std::move(f));
}

nlohmann::ordered_json NotificationModel::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["title"] = JsonWrite::text(m_f.title);
    json["body"] = JsonWrite::text(m_f.body);
    json["timestamp"] = JsonWrite::time(m_f.timestamp);
    json["read"] = m_f.isRead;
    return json;
}

std::optional<QString> NotificationModel::rowKey() const
{
    if (!m_f.hasId) {
        return std::nullopt;
    }
    return m_f.id;
}

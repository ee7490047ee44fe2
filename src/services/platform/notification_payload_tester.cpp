#include "services/platform/notification_payload_tester.h"

#include "services/app_wide/service_locator.h"
#include "services/platform/notification_service.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/timestamp.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

constexpr const char* kConversationId = "test-conversation-123";

// The wire "type" and the sample keys of one kind.
struct Sample {
    const char* wireType;
    ordered_json extra;
};

ordered_json relevance(const char* source)
{
    return {{"conversationId", kConversationId}, {"source", source}};
}

Sample sampleOf(NotificationType type)
{
    switch (type) {
    case NotificationType::NEW_TWEET:
        return {"relevance_alert", relevance("TWEET")};
    case NotificationType::NEW_NEWS:
        return {"relevance_alert", relevance("NEWS")};
    case NotificationType::CONTENT_READY:
        return {"digest_ready", {{"digestId", "test-digest-123"}, {"digestType", "EARLY_MORNING"}}};
    case NotificationType::RESPONSE_SUGGESTION:
        return {"suggestion", ordered_json::object()};
    case NotificationType::ONBOARDING:
        return {"onboarding", ordered_json::object()};
    case NotificationType::ACCOUNT:
        return {"account", ordered_json::object()};
    case NotificationType::NEW_CONVERSATION:
        return {"conversation", relevance("UNKNOWN")};
    case NotificationType::NEW_REEL:
        return {"relevance_alert", relevance("INSTAGRAM_REEL")};
    case NotificationType::NEW_YOUTUBE_VIDEO:
        return {"relevance_alert", relevance("YOUTUBE")};
    case NotificationType::NEW_FACEBOOK_POST:
        return {"relevance_alert", relevance("FACEBOOK")};
    case NotificationType::NEW_INSTAGRAM_POST:
        return {"relevance_alert", relevance("INSTAGRAM")};
    case NotificationType::NEW_REDDIT_POST:
        return {"relevance_alert", relevance("REDDIT")};
    case NotificationType::NEW_LINKEDIN_POST:
        return {"relevance_alert", relevance("LINKEDIN")};
    case NotificationType::PENDING_APPROVAL:
        return {"PENDING_APPROVAL", ordered_json::object()};
    case NotificationType::CONTENT_PROPOSAL_READY:
        return {"content_proposal",
                {{"conversationId", kConversationId},
                 {"platform", "LINKEDIN"},
                 {"proposalType", "FRESH"}}};
    case NotificationType::CONTACT_SPECIAL_DAY:
        return {"contact_special_day", ordered_json::object()};
    case NotificationType::BROADCAST_COMPLETE:
        return {"broadcast_completion", ordered_json::object()};
    case NotificationType::ENGAGEMENT_ALERT:
        return {"engagement_alert", ordered_json::object()};
    case NotificationType::INCOMING_DM:
        return {"incoming_dm", ordered_json::object()};
    }
    return {"account", ordered_json::object()};
}

} // namespace

ordered_json NotificationPayloadTester::generatePayload(NotificationType type, const QString& title,
                                                        const QString& body)
{
    const auto sample = sampleOf(type);
    ordered_json data = ordered_json::object();
    data["notificationType"] = notificationTypeName(type).toStdString();
    data["type"] = sample.wireType;
    data["timestamp"] = Timestamp::now().toIso8601().toStdString();
    for (const auto& [key, value] : sample.extra.items()) {
        data[key] = value;
    }

    const std::string titleText = title.toStdString();
    const std::string bodyText = body.toStdString();
    ordered_json payload = ordered_json::object();
    payload["notification"] = {{"title", titleText}, {"body", bodyText}};
    payload["data"] = data;
    payload["apns"] = {{"payload",
                        {{"aps",
                          {{"alert", {{"title", titleText}, {"body", bodyText}}},
                           {"badge", 1},
                           {"sound", "default"},
                           {"content-available", 1}}},
                         {"data", data}}}};
    payload["android"] = {{"priority", "high"},
                          {"notification",
                           {{"channel_id", "high_importance_channel"},
                            {"priority", "high"},
                            {"default_sound", true},
                            {"default_vibrate_timings", true}}}};
    return payload;
}

QCoro::Task<void> NotificationPayloadTester::simulateNotification(NotificationType type,
                                                                  QString title, QString body)
{
    const auto payload = generatePayload(type, title, body);
    debugPrint(lcDiag(), QStringLiteral("Simulating notification with payload: ") +
                             QString::fromStdString(payload.dump()));
    const ordered_json carried = {{"notification", payload.at("notification")},
                                  {"data", payload.at("data")}};
    co_await ServiceLocator::instance().notificationService().showLocalNotification(
        QString::fromStdString(payload.at("notification").at("title").get<std::string>()),
        QString::fromStdString(payload.at("notification").at("body").get<std::string>()),
        QString::fromStdString(carried.dump()));
}

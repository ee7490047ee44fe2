#include "models/messaging_summary.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

MessagingPlatformStats MessagingPlatformStats::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return {strictInt(json, "campaigns"), strictInt(json, "sent"), strictInt(json, "delivered"),
            strictInt(json, "failed")};
}

RecentCampaign RecentCampaign::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return {strictText(json, "id"),         strictText(json, "platform"),
            strictInt(json, "totalPosts"),  strictInt(json, "successfulPosts"),
            strictInt(json, "failedPosts"), strictText(json, "status"),
            strictText(json, "createdAt"),  optionalText(json, "completedAt")};
}

MessagingSummary MessagingSummary::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    MessagingSummary summary;
    const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    const nlohmann::ordered_json* byPlatform = strictObject(json, "byPlatform");
    readNested("byPlatform", [&] {
        for (const char* key : {"sms", "whatsapp", "email", "ivrs"}) {
            MessagingPlatformStats stats;
            if (const auto* entry = strictObject(byPlatform ? *byPlatform : empty, key)) {
                readNested(key, [&] { stats = MessagingPlatformStats::fromJson(*entry); });
            }
            summary.platforms.append({QString::fromLatin1(key), stats});
        }
    });
    const nlohmann::ordered_json* totals = strictObject(json, "totals");
    readNested("totals", [&] {
        const nlohmann::ordered_json& source = totals ? *totals : empty;
        summary.totalCampaigns = strictInt(source, "totalCampaigns");
        summary.totalSent = strictInt(source, "totalSent");
        summary.totalDelivered = strictInt(source, "totalDelivered");
        summary.totalFailed = strictInt(source, "totalFailed");
    });
    summary.recentCampaigns = objectList<RecentCampaign>(json, "recentCampaigns");
    return summary;
}

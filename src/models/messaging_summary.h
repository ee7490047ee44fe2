#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>

// The figures of one messaging platform.
struct MessagingPlatformStats {
    qint64 campaigns = 0;
    qint64 sent = 0;
    qint64 delivered = 0;
    qint64 failed = 0;

    // Whole JSON numbers only (5.0 is refused): another type throws JsonReadError.
    [[nodiscard]] static MessagingPlatformStats fromJson(const nlohmann::ordered_json& json);

    friend bool operator==(const MessagingPlatformStats&, const MessagingPlatformStats&) = default;
};

// One recent broadcast campaign.
struct RecentCampaign {
    QString id;
    QString platform;
    qint64 totalPosts = 0;
    qint64 successfulPosts = 0;
    qint64 failedPosts = 0;
    QString status;
    // As the service wrote them.
    QString createdAt;
    std::optional<QString> completedAt = {};

    [[nodiscard]] static RecentCampaign fromJson(const nlohmann::ordered_json& json);
};

// The messaging summary: totals of the broadcast campaigns, figures per messaging platform and
// the most recent campaigns.
struct MessagingSummary {
    // Always the four platforms "sms", "whatsapp", "email", "ivrs", in that order; one the reply
    // leaves out is all zero, other keys are ignored.
    QList<std::pair<QString, MessagingPlatformStats>> platforms = {};
    qint64 totalCampaigns = 0;
    qint64 totalSent = 0;
    qint64 totalDelivered = 0;
    qint64 totalFailed = 0;
    QList<RecentCampaign> recentCampaigns = {};

    // Strict: a "totals" or "byPlatform" that is not an object, a count that is not a whole
    // number, or a "recentCampaigns" that is not a list of objects throws JsonReadError.
    [[nodiscard]] static MessagingSummary fromJson(const nlohmann::ordered_json& json);
};

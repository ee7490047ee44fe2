#pragma once

#include <QList>
#include <QString>

#include <optional>

// The kinds of notification, in their documented order.
enum class NotificationType {
    NEW_TWEET,
    NEW_NEWS,
    CONTENT_READY,
    RESPONSE_SUGGESTION,
    ONBOARDING,
    ACCOUNT,
    NEW_CONVERSATION,
    NEW_REEL,
    NEW_YOUTUBE_VIDEO,
    NEW_FACEBOOK_POST,
    NEW_INSTAGRAM_POST,
    NEW_REDDIT_POST,
    NEW_LINKEDIN_POST,
    PENDING_APPROVAL,
    CONTENT_PROPOSAL_READY,
    CONTACT_SPECIAL_DAY,
    BROADCAST_COMPLETE,
    ENGAGEMENT_ALERT,
    INCOMING_DM,
};

// The value name ("NEW_TWEET"), which is also the text form.
[[nodiscard]] QString notificationTypeName(NotificationType type);
// The kind a sender's text names: upper-cased and compared with the accepted spellings of each
// kind ("TWEET", "PENDING-APPROVAL", "DM", ...). Absent or unknown text gives ACCOUNT.
[[nodiscard]] NotificationType notificationTypeFromString(const std::optional<QString>& text);
// Every kind, in order.
[[nodiscard]] const QList<NotificationType>& allNotificationTypes();

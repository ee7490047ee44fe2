#pragma once

#include <QList>
#include <QString>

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
// Every kind, in order.
[[nodiscard]] const QList<NotificationType>& allNotificationTypes();

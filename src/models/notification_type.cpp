#include "models/notification_type.h"

QString notificationTypeName(NotificationType type)
{
    switch (type) {
    case NotificationType::NEW_TWEET:
        return QStringLiteral("NEW_TWEET");
    case NotificationType::NEW_NEWS:
        return QStringLiteral("NEW_NEWS");
    case NotificationType::CONTENT_READY:
        return QStringLiteral("CONTENT_READY");
    case NotificationType::RESPONSE_SUGGESTION:
        return QStringLiteral("RESPONSE_SUGGESTION");
    case NotificationType::ONBOARDING:
        return QStringLiteral("ONBOARDING");
    case NotificationType::ACCOUNT:
        return QStringLiteral("ACCOUNT");
    case NotificationType::NEW_CONVERSATION:
        return QStringLiteral("NEW_CONVERSATION");
    case NotificationType::NEW_REEL:
        return QStringLiteral("NEW_REEL");
    case NotificationType::NEW_YOUTUBE_VIDEO:
        return QStringLiteral("NEW_YOUTUBE_VIDEO");
    case NotificationType::NEW_FACEBOOK_POST:
        return QStringLiteral("NEW_FACEBOOK_POST");
    case NotificationType::NEW_INSTAGRAM_POST:
        return QStringLiteral("NEW_INSTAGRAM_POST");
    case NotificationType::NEW_REDDIT_POST:
        return QStringLiteral("NEW_REDDIT_POST");
    case NotificationType::NEW_LINKEDIN_POST:
        return QStringLiteral("NEW_LINKEDIN_POST");
    case NotificationType::PENDING_APPROVAL:
        return QStringLiteral("PENDING_APPROVAL");
    case NotificationType::CONTENT_PROPOSAL_READY:
        return QStringLiteral("CONTENT_PROPOSAL_READY");
    case NotificationType::CONTACT_SPECIAL_DAY:
        return QStringLiteral("CONTACT_SPECIAL_DAY");
    case NotificationType::BROADCAST_COMPLETE:
        return QStringLiteral("BROADCAST_COMPLETE");
    case NotificationType::ENGAGEMENT_ALERT:
        return QStringLiteral("ENGAGEMENT_ALERT");
    case NotificationType::INCOMING_DM:
        return QStringLiteral("INCOMING_DM");
    }
    return QStringLiteral("ACCOUNT");
}

const QList<NotificationType>& allNotificationTypes()
{
    static const QList<NotificationType> types{
        NotificationType::NEW_TWEET,
        NotificationType::NEW_NEWS,
        NotificationType::CONTENT_READY,
        NotificationType::RESPONSE_SUGGESTION,
        NotificationType::ONBOARDING,
        NotificationType::ACCOUNT,
        NotificationType::NEW_CONVERSATION,
        NotificationType::NEW_REEL,
        NotificationType::NEW_YOUTUBE_VIDEO,
        NotificationType::NEW_FACEBOOK_POST,
        NotificationType::NEW_INSTAGRAM_POST,
        NotificationType::NEW_REDDIT_POST,
        NotificationType::NEW_LINKEDIN_POST,
        NotificationType::PENDING_APPROVAL,
        NotificationType::CONTENT_PROPOSAL_READY,
        NotificationType::CONTACT_SPECIAL_DAY,
        NotificationType::BROADCAST_COMPLETE,
        NotificationType::ENGAGEMENT_ALERT,
        NotificationType::INCOMING_DM,
    };
    return types;
}

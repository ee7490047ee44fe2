#include "models/notification_type.h"

#include <array>
#include <utility>

namespace {

using NT = NotificationType;

// In declared order; the first match wins.
constexpr std::array<std::pair<const char*, NotificationType>, 38> kNotificationTypeSpellings{{
    {"NEW_TWEET", NT::NEW_TWEET},
    {"TWEET", NT::NEW_TWEET},
    {"NEW_NEWS", NT::NEW_NEWS},
    {"NEWS", NT::NEW_NEWS},
    {"CONTENT_READY", NT::CONTENT_READY},
    {"DIGEST_READY", NT::CONTENT_READY},
    {"RESPONSE_SUGGESTION", NT::RESPONSE_SUGGESTION},
    {"ONBOARDING", NT::ONBOARDING},
    {"ACCOUNT", NT::ACCOUNT},
    {"NEW_CONVERSATION", NT::NEW_CONVERSATION},
    {"CONVERSATION", NT::NEW_CONVERSATION},
    {"NEW_REEL", NT::NEW_REEL},
    {"REEL", NT::NEW_REEL},
    {"NEW_YOUTUBE_VIDEO", NT::NEW_YOUTUBE_VIDEO},
    {"YOUTUBE", NT::NEW_YOUTUBE_VIDEO},
    {"NEW_FACEBOOK_POST", NT::NEW_FACEBOOK_POST},
    {"FACEBOOK", NT::NEW_FACEBOOK_POST},
    {"NEW_INSTAGRAM_POST", NT::NEW_INSTAGRAM_POST},
    {"INSTAGRAM", NT::NEW_INSTAGRAM_POST},
    {"NEW_REDDIT_POST", NT::NEW_REDDIT_POST},
    {"REDDIT", NT::NEW_REDDIT_POST},
    {"NEW_LINKEDIN_POST", NT::NEW_LINKEDIN_POST},
    {"LINKEDIN", NT::NEW_LINKEDIN_POST},
    {"PENDING_APPROVAL", NT::PENDING_APPROVAL},
    {"PENDING-APPROVAL", NT::PENDING_APPROVAL},
    {"PENDING_APPROVAL_NOTIFICATION", NT::PENDING_APPROVAL},
    {"CONTENT_PROPOSAL_READY", NT::CONTENT_PROPOSAL_READY},
    {"CONTENT_PROPOSAL", NT::CONTENT_PROPOSAL_READY},
    {"CONTACT_SPECIAL_DAY", NT::CONTACT_SPECIAL_DAY},
    {"CONTACT_SPECIAL_DAY_REMINDER", NT::CONTACT_SPECIAL_DAY},
    {"SPECIAL_DAY", NT::CONTACT_SPECIAL_DAY},
    {"BROADCAST_COMPLETE", NT::BROADCAST_COMPLETE},
    {"BROADCAST_COMPLETION", NT::BROADCAST_COMPLETE},
    {"ENGAGEMENT_ALERT", NT::ENGAGEMENT_ALERT},
    {"ENGAGEMENT", NT::ENGAGEMENT_ALERT},
    {"INCOMING_DM", NT::INCOMING_DM},
    {"DM", NT::INCOMING_DM},
    {"DIRECT_MESSAGE", NT::INCOMING_DM},
}};

} // namespace

NotificationType notificationTypeFromString(const std::optional<QString>& text)
{
    if (!text) {
        return NT::ACCOUNT;
    }
    const QString upper = text->toUpper();
    for (const auto& [spelling, type] : kNotificationTypeSpellings) {
        if (upper == QLatin1String(spelling)) {
            return type;
        }
    }
    return NT::ACCOUNT;
}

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

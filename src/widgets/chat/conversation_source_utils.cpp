#include "widgets/chat/conversation_source_utils.h"

#include "theme/provider_icons.h"

std::optional<QString> ConversationSourceUtils::assetFor(ConversationSource source)
{
    switch (source) {
    case ConversationSource::NewNews:
        return providerIconAsset(QStringLiteral("news"));
    case ConversationSource::NewTweet:
        return providerIconAsset(QStringLiteral("twitter"));
    case ConversationSource::NewLinkedinPost:
        return providerIconAsset(QStringLiteral("linkedin"));
    case ConversationSource::NewYoutubeVideo:
        return providerIconAsset(QStringLiteral("youtube"));
    case ConversationSource::NewFacebookPost:
        return providerIconAsset(QStringLiteral("facebook"));
    case ConversationSource::NewInstagramPost:
        return providerIconAsset(QStringLiteral("instagram"));
    case ConversationSource::NewRedditPost:
        return providerIconAsset(QStringLiteral("reddit"));
    case ConversationSource::UserInitiated:
        return QStringLiteral("assets/icons/conversation.svg");
    case ConversationSource::NewEvent:
        return QStringLiteral("assets/icons/calendar.svg");
    case ConversationSource::ContentProposal:
    case ConversationSource::SetupSession:
    case ConversationSource::Others:
        break;
    }
    return std::nullopt;
}

#include "state/conversation_source_filter.h"

#include <QStringList>

const QList<ConversationSourceFilter::Option>& ConversationSourceFilter::options()
{
    using S = ConversationSource;
    static const QList<Option> table{
        {S::UserInitiated, QStringLiteral("assets/icons/personal.svg"),
         QStringLiteral("Started by you")},
        {S::NewNews, QStringLiteral("assets/icons/newspaper.svg"), QStringLiteral("News Updates")},
        {S::NewTweet, QStringLiteral("assets/icons/x.svg"), QStringLiteral("Twitter")},
        {S::NewFacebookPost, QStringLiteral("assets/icons/facebook.svg"),
         QStringLiteral("Facebook")},
        {S::NewYoutubeVideo, QStringLiteral("assets/icons/youtube.svg"), QStringLiteral("YouTube")},
        {S::NewInstagramPost, QStringLiteral("assets/icons/instagram.svg"),
         QStringLiteral("Instagram")},
        {S::NewRedditPost, QStringLiteral("assets/icons/reddit.svg"), QStringLiteral("Reddit")},
        {S::NewEvent, QStringLiteral("assets/icons/calendar.svg"), QStringLiteral("Events")},
    };
    return table;
}

std::optional<ConversationSourceFilter::Option>
ConversationSourceFilter::optionFor(ConversationSource source)
{
    for (const Option& option : options()) {
        if (option.source == source) {
            return option;
        }
    }
    return std::nullopt;
}

std::optional<QString>
ConversationSourceFilter::queryValue(const QList<ConversationSource>& selected)
{
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    QStringList names;
    for (const ConversationSource source : selected) {
        names.append(wireText(source));
    }
    return names.join(u',');
}

#include "models/api_enums.h"

#include <initializer_list>
#include <utility>

namespace {

template <class E> using NameTable = std::initializer_list<std::pair<E, const char*>>;

constexpr NameTable<Status> kStatusNames = {
    {Status::Active, "ACTIVE"},       {Status::Pending, "PENDING"},
    {Status::Deleted, "DELETED"},     {Status::Draft, "DRAFT"},
    {Status::Published, "PUBLISHED"}, {Status::Scheduled, "SCHEDULED"},
    {Status::Completed, "COMPLETED"}, {Status::Cancelled, "CANCELLED"},
    {Status::Expired, "EXPIRED"},     {Status::Inactive, "INACTIVE"},
    {Status::Failed, "FAILED"},
};

constexpr NameTable<MessageDirection> kMessageDirectionNames = {
    {MessageDirection::Inbound, "INBOUND"},
    {MessageDirection::Outbound, "OUTBOUND"},
};

constexpr NameTable<MessageType> kMessageTypeNames = {
    {MessageType::Text, "TEXT"},         {MessageType::Image, "IMAGE"},
    {MessageType::Document, "DOCUMENT"}, {MessageType::Audio, "AUDIO"},
    {MessageType::Video, "VIDEO"},       {MessageType::Location, "LOCATION"},
};

constexpr NameTable<ConversationSource> kConversationSourceNames = {
    {ConversationSource::NewNews, "NEW_NEWS"},
    {ConversationSource::NewTweet, "NEW_TWEET"},
    {ConversationSource::NewLinkedinPost, "NEW_LINKEDIN_POST"},
    {ConversationSource::NewYoutubeVideo, "NEW_YOUTUBE_VIDEO"},
    {ConversationSource::NewFacebookPost, "NEW_FACEBOOK_POST"},
    {ConversationSource::NewInstagramPost, "NEW_INSTAGRAM_POST"},
    {ConversationSource::NewRedditPost, "NEW_REDDIT_POST"},
    {ConversationSource::UserInitiated, "USER_INITIATED"},
    {ConversationSource::NewEvent, "NEW_EVENT"},
    {ConversationSource::ContentProposal, "CONTENT_PROPOSAL"},
    {ConversationSource::SetupSession, "SETUP_SESSION"},
    {ConversationSource::Others, "OTHERS"},
};

constexpr NameTable<ContentType> kContentTypeNames = {
    {ContentType::Text, "TEXT"},         {ContentType::Image, "IMAGE"},
    {ContentType::Video, "VIDEO"},       {ContentType::Audio, "AUDIO"},
    {ContentType::Document, "DOCUMENT"}, {ContentType::Link, "LINK"},
    {ContentType::Other, "OTHER"},
};

constexpr NameTable<ContentProcessingStatus> kContentProcessingStatusNames = {
    {ContentProcessingStatus::Pending, "PENDING"},
    {ContentProcessingStatus::RelevanceComputed, "RELEVANCE_COMPUTED"},
    {ContentProcessingStatus::RelevanceNotified, "RELEVANCE_NOTIFIED"},
    {ContentProcessingStatus::ContentGenerated, "CONTENT_GENERATED"},
    {ContentProcessingStatus::ContentNotified, "CONTENT_NOTIFIED"},
    {ContentProcessingStatus::FeedbackReceived, "FEEDBACK_RECEIVED"},
    {ContentProcessingStatus::FeedbackReverted, "FEEDBACK_REVERTED"},
    {ContentProcessingStatus::Irrelevant, "IRRELEVANT"},
    {ContentProcessingStatus::NotificationFailed, "NOTIFICATION_FAILED"},
    {ContentProcessingStatus::ProcessingFailed, "PROCESSING_FAILED"},
};

constexpr NameTable<RecordStatus> kRecordStatusNames = {
    {RecordStatus::Active, "active"},
    {RecordStatus::Inactive, "inactive"},
};

template <class E> QString nameOf(NameTable<E> table, E value)
{
    for (const auto& [entry, name] : table) {
        if (entry == value) {
            return QString::fromLatin1(name);
        }
    }
    // Only a value cast from an out-of-range integer gets here.
    return QStringLiteral("?");
}

template <class E> std::optional<E> valueOf(NameTable<E> table, const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    for (const auto& [entry, name] : table) {
        if (*text == QLatin1String(name)) {
            return entry;
        }
    }
    return std::nullopt;
}

QString diagnostic(const char* typeName, const QString& valueName)
{
    return QLatin1String(typeName) + u'.' + valueName;
}

} // namespace

QString wireText(Status value)
{
    return nameOf(kStatusNames, value);
}

QString wireText(MessageDirection value)
{
    return nameOf(kMessageDirectionNames, value);
}

QString wireText(MessageType value)
{
    return nameOf(kMessageTypeNames, value);
}

QString wireText(ConversationSource value)
{
    return nameOf(kConversationSourceNames, value);
}

QString wireText(ContentType value)
{
    return nameOf(kContentTypeNames, value);
}

QString wireText(ContentProcessingStatus value)
{
    return nameOf(kContentProcessingStatusNames, value);
}

QString wireText(RecordStatus value)
{
    return nameOf(kRecordStatusNames, value);
}

std::optional<Status> statusFromWire(const std::optional<QString>& text)
{
    return valueOf(kStatusNames, text);
}

std::optional<MessageDirection> messageDirectionFromWire(const std::optional<QString>& text)
{
    return valueOf(kMessageDirectionNames, text);
}

std::optional<MessageType> messageTypeFromWire(const std::optional<QString>& text)
{
    return valueOf(kMessageTypeNames, text);
}

std::optional<ConversationSource> conversationSourceFromWire(const std::optional<QString>& text)
{
    return valueOf(kConversationSourceNames, text);
}

std::optional<ContentType> contentTypeFromWire(const std::optional<QString>& text)
{
    return valueOf(kContentTypeNames, text);
}

std::optional<ContentProcessingStatus>
contentProcessingStatusFromWire(const std::optional<QString>& text)
{
    return valueOf(kContentProcessingStatusNames, text);
}

RecordStatus recordStatusFromWire(const QString& text)
{
    return valueOf(kRecordStatusNames, std::optional<QString>(text)).value_or(RecordStatus::Active);
}

QString enumText(Status value)
{
    return diagnostic("Status", wireText(value));
}

QString enumText(MessageDirection value)
{
    return diagnostic("MessageDirection", wireText(value));
}

QString enumText(MessageType value)
{
    return diagnostic("MessageType", wireText(value));
}

QString enumText(ConversationSource value)
{
    return diagnostic("ConversationSource", wireText(value));
}

QString enumText(ContentType value)
{
    return diagnostic("ContentType", wireText(value));
}

QString enumText(ContentProcessingStatus value)
{
    return diagnostic("ContentProcessingStatus", wireText(value));
}

QString enumText(RecordStatus value)
{
    return diagnostic("RecordStatus", wireText(value));
}

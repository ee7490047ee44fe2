#pragma once

#include <QString>

#include <optional>

// Enumerations that many replies of the service carry. For all but RecordStatus the wire text of
// a value is its name in upper case with underscores, matched case-sensitively; reading never
// fails and answers nothing for absent or unknown text, so each record applies its own default.
// enumText() gives the diagnostic form "TypeName.VALUE".

// The generic status of a record (messages, conversations).
enum class Status {
    Active,
    Pending,
    Deleted,
    Draft,
    Published,
    Scheduled,
    Completed,
    Cancelled,
    Expired,
    Inactive,
    Failed,
};

// The side of a chat message. One rule for the whole client: Outbound is the user's side (the
// user's own turns, sent out to the agent), Inbound the agent's side (replies, progress lines,
// interrupts). Message reading, Message::role() and the transcripts follow it.
enum class MessageDirection {
    Inbound,
    Outbound,
};

enum class MessageType {
    Text,
    Image,
    Document,
    Audio,
    Video,
    Location,
};

// What started a conversation. SetupSession marks one in which the agent drafts an entity with
// the user.
enum class ConversationSource {
    NewNews,
    NewTweet,
    NewLinkedinPost,
    NewYoutubeVideo,
    NewFacebookPost,
    NewInstagramPost,
    NewRedditPost,
    UserInitiated,
    NewEvent,
    ContentProposal,
    SetupSession,
    Others,
};

// The type of a content item of the feeds.
enum class ContentType {
    Text,
    Image,
    Video,
    Audio,
    Document,
    Link,
    Other,
};

// How far the service got with a content item of the feeds.
enum class ContentProcessingStatus {
    Pending,
    RelevanceComputed,
    RelevanceNotified,
    ContentGenerated,
    ContentNotified,
    FeedbackReceived,
    FeedbackReverted,
    Irrelevant,
    NotificationFailed,
    ProcessingFailed,
};

// The state of a contact or contact list. Wire texts are lower case: "active", "inactive".
enum class RecordStatus {
    Active,
    Inactive,
};

[[nodiscard]] QString wireText(Status value);
[[nodiscard]] QString wireText(MessageDirection value);
[[nodiscard]] QString wireText(MessageType value);
[[nodiscard]] QString wireText(ConversationSource value);
[[nodiscard]] QString wireText(ContentType value);
[[nodiscard]] QString wireText(ContentProcessingStatus value);
[[nodiscard]] QString wireText(RecordStatus value);

[[nodiscard]] std::optional<Status> statusFromWire(const std::optional<QString>& text);
[[nodiscard]] std::optional<MessageDirection>
messageDirectionFromWire(const std::optional<QString>& text);
[[nodiscard]] std::optional<MessageType> messageTypeFromWire(const std::optional<QString>& text);
[[nodiscard]] std::optional<ConversationSource>
conversationSourceFromWire(const std::optional<QString>& text);
[[nodiscard]] std::optional<ContentType> contentTypeFromWire(const std::optional<QString>& text);
[[nodiscard]] std::optional<ContentProcessingStatus>
contentProcessingStatusFromWire(const std::optional<QString>& text);
// Exactly "inactive" gives Inactive; any other text gives Active.
[[nodiscard]] RecordStatus recordStatusFromWire(const QString& text);

[[nodiscard]] QString enumText(Status value);
[[nodiscard]] QString enumText(MessageDirection value);
[[nodiscard]] QString enumText(MessageType value);
[[nodiscard]] QString enumText(ConversationSource value);
[[nodiscard]] QString enumText(ContentType value);
[[nodiscard]] QString enumText(ContentProcessingStatus value);
[[nodiscard]] QString enumText(RecordStatus value);

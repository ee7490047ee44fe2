#pragma once

#include "models/api_enums.h"
#include "models/attachment.h"
#include "models/bound_artifact.h"
#include "models/json_object.h"
#include "models/thinking_round.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One entry of a conversation's transcript: the user's turn, the agent's reply, a progress line
// of a running reply ("progress") or an interrupt put to the user ("interrupt"). Immutable; the
// chat engine builds messages from their fields while a reply streams and replaces them with
// copies. A message has no equality of its own. The metadata object is shared with copies.
class Message final {
public:
    struct Fields {
        QString id = {};
        QString conversationId = {};
        // Markdown for the agent's replies.
        QString content = {};
        MessageType type = MessageType::Text;
        // Outbound is the user's side (see MessageDirection).
        MessageDirection direction = MessageDirection::Outbound;
        // Open: whatever a message carries beyond its text.
        std::optional<JsonObject> metadata = {};
        Status status = Status::Active;
        Timestamp createdAt = Timestamp::now();
        Timestamp updatedAt = Timestamp::now();
        // The raw kind of the entry as it came under "type" ("interrupt", "progress", "TEXT").
        std::optional<QString> messageType = {};
        // The interrupt that this entry shows.
        std::optional<QString> interruptId = {};
        // The agent's reasoning for this reply.
        std::optional<QString> reasoning = {};
        std::optional<QList<Attachment>> attachments = {};
        // In a shared workspace: the id and display name of the person who sent the entry.
        std::optional<QString> sentBy = {};
        std::optional<QString> senderName = {};
    };

    // For copyWith: a field left absent keeps its old value, so a copy cannot clear a field.
    struct Changes {
        std::optional<QString> content = {};
        std::optional<QString> conversationId = {};
        std::optional<QString> id = {};
        std::optional<QString> interruptId = {};
        std::optional<QString> messageType = {};
        std::optional<JsonObject> metadata = {};
        std::optional<QString> reasoning = {};
        std::optional<Status> status = {};
        std::optional<Timestamp> updatedAt = {};
    };

    explicit Message(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Direction: a known "direction" text as it is, unknown text Outbound; without "direction",
    // a top-level "role" of "user" gives Outbound, any other "role" Inbound, no "role" Outbound.
    // A non-empty top-level "artifacts" list (its object elements) replaces metadata "artifacts".
    // Reasoning: the non-blank "reasoning" texts of the metadata "thinkingSegments" joined with
    // an empty line, else the top-level "reasoning" text. Absent times read as now, local.
    // Metadata or an artifact nested deeper than JsonRead::kMaxDepth is a format error.
    [[nodiscard]] static Message fromJson(const nlohmann::ordered_json& json);
    // "metadata", "messageType" and "interruptId" always (null when absent); "reasoning",
    // "attachments", "sentBy" and "senderName" only when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] Message copyWith(const Changes& changes) const;

    // The metadata "role" when it is text; otherwise "user" for Outbound and "assistant" for
    // Inbound, the same correspondence the reader uses for a top-level "role".
    [[nodiscard]] QString role() const;

    // Readings of the metadata for the transcript. They never change the message and never
    // fail: an entry of an unexpected kind gives the empty answer, list elements that are not
    // objects are skipped.

    // From "thinkingSegments" (sorted by round index; a segment without a numeric "roundIndex"
    // takes the number of rounds before it), else one round 0 from reasoningSteps() and a
    // non-blank reasoning(), else none.
    [[nodiscard]] QList<ThinkingRound> thinkingRounds() const;
    // The step objects of "thinkingSegments" whose "message" is text, else those of
    // "reasoningSteps", else {"message", "icon"} made from the "tool" of each "toolCalls" entry.
    [[nodiscard]] QList<JsonObject> reasoningSteps() const;
    // "thinkingDuration" in milliseconds, a fraction rounded half away from zero.
    [[nodiscard]] std::optional<qint64> thinkingDuration() const;
    // "Thought for 59s", "Thought for 2m", "Thought for 1m 5s".
    [[nodiscard]] std::optional<QString> thinkingDurationLabel() const;
    // The non-blank texts of "suggestedPrompts", untrimmed.
    [[nodiscard]] QStringList suggestedPrompts() const;
    [[nodiscard]] QList<JsonObject> toolProgressSources() const;
    // The "artifacts" objects that read as bound artifacts; one that does not read is skipped
    // (and logged).
    [[nodiscard]] QList<BoundArtifact> artifacts() const;
    // messageType or the metadata "type" is "progress".
    [[nodiscard]] bool isProgress() const;
    // An interrupt whose "interruptStatus" is absent or "PENDING".
    [[nodiscard]] bool isPendingInterrupt() const;
    // The objects of "items": the items of a multi-item approval.
    [[nodiscard]] QList<JsonObject> multiItemHitlItems() const;
    // An interrupt with at least one item.
    [[nodiscard]] bool isMultiItemInterrupt() const;
    [[nodiscard]] std::optional<JsonObject> multiItemMandateContext() const;
    [[nodiscard]] std::optional<QString> multiItemHeader() const;

    // "search_news_articles" reads "Search news articles".
    [[nodiscard]] static QString humanizeToolName(const QString& toolName);
    // The icon key of a tool by the first word its lower-cased name contains ("search", "news",
    // "social", "calendar", "contact", "task", "post", "analytics"); "settings" otherwise.
    [[nodiscard]] static QString iconForTool(const QString& toolName);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& conversationId() const { return m_f.conversationId; }
    [[nodiscard]] const QString& content() const { return m_f.content; }
    [[nodiscard]] MessageType type() const { return m_f.type; }
    [[nodiscard]] MessageDirection direction() const { return m_f.direction; }
    [[nodiscard]] const std::optional<JsonObject>& metadata() const { return m_f.metadata; }
    [[nodiscard]] Status status() const { return m_f.status; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }
    [[nodiscard]] const std::optional<QString>& messageType() const { return m_f.messageType; }
    [[nodiscard]] const std::optional<QString>& interruptId() const { return m_f.interruptId; }
    [[nodiscard]] const std::optional<QString>& reasoning() const { return m_f.reasoning; }
    [[nodiscard]] const std::optional<QList<Attachment>>& attachments() const
    {
        return m_f.attachments;
    }
    [[nodiscard]] const std::optional<QString>& sentBy() const { return m_f.sentBy; }
    [[nodiscard]] const std::optional<QString>& senderName() const { return m_f.senderName; }

private:
    Fields m_f;
};

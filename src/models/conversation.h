#pragma once

#include "models/api_enums.h"
#include "models/bound_artifact.h"
#include "models/json_object.h"
#include "models/message.h"
#include "models/screen_snapshot.h"
#include "models/setup_session_context.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One thread between the user and the agent, kept by the service, with one page of its
// transcript when the service sends it. Immutable.
class Conversation final {
public:
    struct Fields {
        QString id = {};
        // The owner.
        QString userId = {};
        QString title = {};
        // What started the conversation.
        ConversationSource source = ConversationSource::Others;
        // Link to and id of the item that started it.
        std::optional<QString> sourceUrl = {};
        std::optional<QString> sourceId = {};
        Status status = Status::Active;
        Timestamp createdAt = Timestamp::now();
        Timestamp updatedAt = Timestamp::now();
        // One page of the transcript, oldest first as the service sends it.
        std::optional<QList<Message>> messages = {};
        // Messages in the whole conversation.
        std::optional<qint64> totalMessages = {};
        // The page that messages holds, and the page size.
        std::optional<qint64> page = {};
        std::optional<qint64> limit = {};
        // The artifacts bound to the conversation.
        QList<BoundArtifact> openArtifacts = {};
        // Keys read by the program: "screenSnapshot"; for setup conversations "kind",
        // "originHint" and "context".
        std::optional<JsonObject> metadata = {};
        // The kind ("strategy") and id of the entity this conversation drafts.
        std::optional<QString> draftEntityType = {};
        std::optional<QString> draftEntityId = {};
    };

    explicit Conversation(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // An "openArtifacts" value that is not a list reads as the empty list (but a list element
    // that is not an object fails); "metadata" that is not an object and draft entries that are
    // not text read as absent. Absent times read as now, local.
    [[nodiscard]] static Conversation fromJson(const nlohmann::ordered_json& json);
    // "sourceUrl", "sourceId" and "messages" always (null when absent); "totalMessages", "page",
    // "limit", "metadata", "draftEntityType", "draftEntityId" only when present; "openArtifacts"
    // only when not empty.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // For a setup conversation (source SetupSession, or a drafted "strategy" with an id) whose
    // metadata holds a non-empty "kind" text; otherwise nothing.
    [[nodiscard]] std::optional<SetupSessionContext> setupSessionContext() const;
    // The metadata "screenSnapshot" object read as a snapshot. Nothing when there is none, and
    // when the stored object does not read (the reason goes to the debug log).
    [[nodiscard]] std::optional<ScreenSnapshot> screenSnapshot() const;
    // The wire text of source ("USER_INITIATED").
    [[nodiscard]] QString sourceAsString() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& userId() const { return m_f.userId; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] ConversationSource source() const { return m_f.source; }
    [[nodiscard]] const std::optional<QString>& sourceUrl() const { return m_f.sourceUrl; }
    [[nodiscard]] const std::optional<QString>& sourceId() const { return m_f.sourceId; }
    [[nodiscard]] Status status() const { return m_f.status; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }
    [[nodiscard]] const std::optional<QList<Message>>& messages() const { return m_f.messages; }
    [[nodiscard]] const std::optional<qint64>& totalMessages() const { return m_f.totalMessages; }
    [[nodiscard]] const std::optional<qint64>& page() const { return m_f.page; }
    [[nodiscard]] const std::optional<qint64>& limit() const { return m_f.limit; }
    [[nodiscard]] const QList<BoundArtifact>& openArtifacts() const { return m_f.openArtifacts; }
    [[nodiscard]] const std::optional<JsonObject>& metadata() const { return m_f.metadata; }
    [[nodiscard]] const std::optional<QString>& draftEntityType() const
    {
        return m_f.draftEntityType;
    }
    [[nodiscard]] const std::optional<QString>& draftEntityId() const { return m_f.draftEntityId; }

private:
    Fields m_f;
};

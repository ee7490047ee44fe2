#pragma once

#include "models/message.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Folds the reasoning of a streaming reply into its message: the running `reasoning` text, and
// in the metadata the rounds ("thinkingSegments"), the flat step list ("reasoningSteps") and the
// sources of tool progress ("toolProgressSources"). Keeps one working list of segments per
// message during a turn, so that a token does not rebuild the list from the metadata. Each
// operation takes the message and gives the changed copy; the caller puts it into the
// transcript and notifies.
class ChatReasoningTracker final {
public:
    using Json = nlohmann::ordered_json;

    // Forgets everything of the turn.
    void clearTurn();
    // Forgets the working segment lists only (rounds and step marks stay).
    void clearSegments() { m_segments.clear(); }
    void forgetSegments(const QString& messageId) { m_segments.remove(messageId); }

    // The event's "metadata"."roundIndex" when it is a number (rounded, then kept); else the kept
    // round (0 at first), moved on by one for a text chunk that follows a step.
    [[nodiscard]] qint64 resolveRoundIndex(const QString& messageId, const Json& event,
                                           bool isTextChunk = false, bool stepSinceLast = false);
    // Whether a step came since the message's last reasoning chunk; clears the mark.
    [[nodiscard]] bool consumeStepSinceLastReasoningChunk(const QString& messageId);

    // A forced break (segmentBoundary or stepSinceLast) starts a new paragraph of `reasoning`;
    // inside the round's segment chunks are joined without it.
    [[nodiscard]] Message appendReasoningChunk(const Message& message, const QString& chunk,
                                               qint64 round, bool stepSinceLast, bool directConcat,
                                               bool segmentBoundary, const QString& conversationId);
    // Appends {"message", "icon"} to "reasoningSteps" and marks the step for the next chunk.
    [[nodiscard]] Message appendReasoningStep(const Message& message, const QString& text,
                                              const QString& icon);
    [[nodiscard]] Message appendThinkingSegmentStep(const Message& message, qint64 round,
                                                    Json step);

    // A "tool_progress" event's "data" (and "metadata" for the tool call id); nothing when the
    // event is ignored (no stage, or neither url nor domain nor target).
    [[nodiscard]] std::optional<Message> applyToolProgress(const Message& message, const Json& data,
                                                           const Json& metadata, const Json& event);
    // Nothing when no step has the tool call id.
    [[nodiscard]] std::optional<Message> mergeToolResult(const Message& message,
                                                         std::optional<qint64> durationMs,
                                                         std::optional<QString> resultDigest,
                                                         const QString& status,
                                                         const QString& toolCallId);

    // Joins chunk B to text A: as they are when either is empty; a paragraph break with
    // `forceBreak`; directly with `directConcat`; else with one blank unless white space already
    // meets at the joint.
    [[nodiscard]] static QString joinReasoningChunk(const QString& previous, const QString& chunk,
                                                    bool directConcat, bool forceBreak);
    // The host without a leading "www."; the text itself when it is no URL with a host.
    [[nodiscard]] static QString domainFromUrl(const QString& url);

private:
    [[nodiscard]] Json& segmentsOf(const Message& message);
    [[nodiscard]] static int ensureRoundSegmentIndex(Json& segments, qint64 round);
    [[nodiscard]] static Json metadataOf(const Message& message);
    [[nodiscard]] Message withSegments(const Message& message, Json metadata) const;
    static void mergeSource(Json& list, const Json& entry);

    QHash<QString, Json> m_segments;
    QHash<QString, qint64> m_rounds;
    QSet<QString> m_stepSinceReasoning;
};

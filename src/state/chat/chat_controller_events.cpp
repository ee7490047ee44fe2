#include "state/chat/chat_controller.h"

#include "models/chat_entity_changed_sse_event.h"
#include "services/app_wide/entity_refresh_bus.h"
#include "services/app_wide/new_conversation_notifier.h"
#include "state/chat/chat_controller_json.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QTimer>

// The events of a reply stream, applied to the reply being received.

namespace {

using namespace ChatControllerJson;

const QString kChatEventsTempUser = QStringLiteral("temp-user-");

} // namespace

// ---- Reply stream events ----

void ChatController::processEvent(const Json& event, const QString& replyId)
{
    const Json& metadata = chatObjectAt(event, "metadata");
    const std::optional<QString> type = chatTextAt(event, "type");
    const std::optional<QString> metaType = chatTextAt(metadata, "type");
    const auto is = [](const std::optional<QString>& value, const char* kind) {
        return value && *value == QLatin1String(kind);
    };

    if (is(type, "meta")) {
        applyMeta(event);
        return;
    }
    if (is(type, "interrupt_created")) {
        debugPrint(lcStream(),
                   QStringLiteral("[ChatService] interrupt_created — id: ") +
                       JsonRead::anyAsText(event, "interruptId").value_or(QStringLiteral("null")) +
                       QStringLiteral(", kind: ") +
                       JsonRead::anyAsText(event, "payloadKind").value_or(QStringLiteral("null")));
        setWorkflowStatus(std::nullopt);
        AsyncErrors::detach(loadMessages());
        return;
    }
    if (is(type, "entity_changed")) {
        applyEntityChanged(event);
        return;
    }
    if (is(type, "stopped")) {
        if (const int index = indexOf(replyId); index >= 0) {
            Json meta = chatMetadataJson(m_messages.at(index));
            meta["stoppedByUser"] = true;
            replaceAt(index, m_messages.at(index).copyWith({.metadata = JsonObject(std::move(meta)),
                                                            .status = Status::Active}));
        }
        m_workflowStatus.reset();
        finishStreaming(Phase::stopped);
        return;
    }
    if (is(type, "message") || is(metaType, "message")) {
        applyFinalMessage(event, replyId);
        return;
    }
    if (is(metaType, "artifacts")) {
        captureArtifacts(event, replyId);
        return;
    }
    if (is(metaType, "suggestedPrompts")) {
        const QStringList prompts = JsonRead::textElements(metadata, "suggestions");
        if (const int index = indexOf(replyId); index >= 0 && !prompts.isEmpty()) {
            Json meta = chatMetadataJson(m_messages.at(index));
            Json list = Json::array();
            for (const auto& prompt : prompts) {
                list.push_back(prompt.toStdString());
            }
            meta["suggestedPrompts"] = std::move(list);
            replaceAt(index,
                      m_messages.at(index).copyWith({.metadata = JsonObject(std::move(meta))}));
        }
        notifyListeners();
        return;
    }
    if (is(type, "interrupt") || is(metaType, "interrupt")) {
        applyInterrupt(event, replyId);
        return;
    }
    if (is(metaType, "status") || is(metaType, "node_transition")) {
        applyStatus(event, replyId);
        return;
    }
    if (is(metaType, "progress")) {
        applyProgress(event);
        return;
    }
    if (is(metaType, "complete")) {
        setWorkflowStatus(std::nullopt);
        if (const Json* poll = JsonRead::find(metadata, "poll")) {
            startResultPoll(*poll);
        }
        return;
    }
    if (is(metaType, "thinking")) {
        applyThinking(event, replyId);
        return;
    }
    if (is(metaType, "tool_execution")) {
        applyToolExecution(event, replyId);
        return;
    }
    if (is(metaType, "tool_progress")) {
        applyToolProgress(event, replyId);
        return;
    }
    if (is(metaType, "tool_result")) {
        applyToolResult(event, replyId);
        return;
    }
    const QString text = chatTextAt(event, "text").value_or(QString());
    if (is(metaType, "llm_token") && !text.isEmpty()) {
        const bool synthesis = JsonRead::trueOnlyFlag(metadata, "isSynthesis");
        debugPrint(
            lcStream(),
            QStringLiteral("[ChatService] llm_token synthesis=") + chatBoolText(synthesis) +
                QStringLiteral(" sourceNode=") +
                JsonRead::anyAsText(metadata, "sourceNode").value_or(QStringLiteral("null")) +
                QStringLiteral(" length=") + QString::number(text.size()));
        if (synthesis) {
            appendToReplyContent(replyId, text);
            notifyListeners();
        } else {
            applyReasoningToken(event, replyId, false);
        }
        return;
    }
    if (is(metaType, "reasoning_token") && !text.isEmpty()) {
        applyReasoningToken(event, replyId, true);
        return;
    }
    if (is(metaType, "content_reset")) {
        setReplyContent(replyId, QString());
        notifyListeners();
        return;
    }
    if (is(metaType, "error")) {
        const QString message = chatTextAt(metadata, "message").value_or(QString()).trimmed();
        setReplyContent(replyId, message.isEmpty()
                                     ? QStringLiteral("Something went wrong. Please try again.")
                                     : message);
        m_workflowStatus.reset();
        finishStreaming(Phase::failed);
        return;
    }
    if (!text.isEmpty() && !JsonRead::find(event, "metadata")) {
        appendToReplyContent(replyId, text);
        notifyListeners();
    }
    if (const Json* error = JsonRead::find(event, "error")) {
        m_error = JsonRead::textForm(*error);
        finishStreaming(Phase::failed);
    }
}

void ChatController::applyMeta(const Json& event)
{
    if (const Json* id = JsonRead::find(event, "conversationId")) {
        const QString conversationId = JsonRead::textForm(*id);
        m_conversationId = conversationId;
        debugPrint(lcStream(),
                   QStringLiteral("[ChatService] Received conversation ID: ") + conversationId);
        ChatService::newConversationNotifier().setValue(conversationId);
    }
    if (const auto userMessageId = chatFilledText(event, "userMessageId")) {
        for (int i = int(m_messages.size()) - 1; i >= 0; --i) {
            const Message& message = m_messages.at(i);
            if (message.id().startsWith(kChatEventsTempUser)) {
                replaceAt(i, message.copyWith({.conversationId = m_conversationId.value_or(
                                                   message.conversationId()),
                                               .id = *userMessageId}));
                break;
            }
        }
    }
    notifyListeners();
}

void ChatController::applyEntityChanged(const Json& event)
{
    const auto changed = ChatEntityChangedSseEvent::fromJson(event);
    if (!changed) {
        debugPrint(lcStream(), QStringLiteral("[ChatService] Skipping malformed entity_changed: ") +
                                   JsonRead::boundedTextForm(event).value_or(QString()));
        return;
    }
    const QString& kind = changed->entityKind();
    debugPrint(lcStream(), QStringLiteral("[ChatService] entity_changed — kind: ") + kind +
                               QStringLiteral(", ids: ") +
                               changed->entityIds().join(QStringLiteral(", ")));
    if (kind == QLatin1String("goal")) {
        EntityRefreshBus::instance().notifyGoalsChanged();
    } else if (kind == QLatin1String("source-adapter")) {
        EntityRefreshBus::instance().notifySourceAdaptersChanged();
    } else if (kind == QLatin1String("subject")) {
        EntityRefreshBus::instance().notifySubjectsChanged();
    } else {
        debugPrint(lcStream(),
                   QStringLiteral("[ChatService] entity_changed kind \"") + kind +
                       QStringLiteral("\" has no list-page subscriber yet — ignoring."));
    }
}

void ChatController::applyFinalMessage(const Json& event, const QString& replyId)
{
    const Json& metadata = chatObjectAt(event, "metadata");
    const QString text = chatTextAt(event, "text").value_or(QString());
    if (const Json* breakdown = JsonRead::find(metadata, "toolCallBreakdown")) {
        debugPrint(lcStream(), QStringLiteral("[ChatService] toolCallBreakdown: ") +
                                   JsonRead::boundedTextForm(*breakdown).value_or(QString()));
    }
    if (const Json* artifacts = JsonRead::find(metadata, "artifacts")) {
        if (artifacts->is_array()) {
            QStringList names;
            for (const auto& item : *artifacts) {
                const Json& entry = item.is_object() ? item : chatEmptyObject();
                names.append(
                    chatTextAt(entry, "fileName")
                        .value_or(chatTextAt(entry, "artifactId").value_or(QStringLiteral("?"))));
            }
            debugPrint(lcStream(), QStringLiteral("[ChatService] final message artifacts (") +
                                       QString::number(artifacts->size()) + QStringLiteral("): ") +
                                       names.join(QStringLiteral(", ")));
        } else {
            debugPrint(
                lcStream(),
                QStringLiteral("[ChatService] final message artifacts have an unexpected shape"));
        }
    }
    if (const Json* legacy = JsonRead::find(event, "artifacts"); legacy && legacy->is_array()) {
        debugPrint(lcStream(), QStringLiteral("[ChatService] final message legacy artifacts: ") +
                                   QString::number(legacy->size()));
    }
    const int index = indexOf(replyId);
    const bool wasEmpty = index >= 0 && m_messages.at(index).content().isEmpty();
    debugPrint(lcStream(), QStringLiteral("[ChatService] final message: replyIndex=") +
                               QString::number(index) + QStringLiteral(", contentWasEmpty=") +
                               chatBoolText(wasEmpty) + QStringLiteral(", textLength=") +
                               QString::number(text.size()));
    if (wasEmpty && !text.isEmpty()) {
        setReplyContent(replyId, text);
        notifyListeners();
    }
    captureArtifacts(event, replyId);
}

void ChatController::applyInterrupt(const Json& event, const QString& replyId)
{
    Json metadata = chatObjectAt(event, "metadata");
    const Json data = chatObjectAt(metadata, "data");
    const auto lacks = [&metadata](const char* key) { return !JsonRead::find(metadata, key); };
    const auto lift = [&](const char* key, bool (Json::*accepts)() const noexcept) {
        const Json* value = JsonRead::find(data, key);
        if (lacks(key) && value && (value->*accepts)()) {
            metadata[key] = *value;
        }
    };
    lift("payloadKind", &Json::is_string);
    if (lacks("payload")) {
        if (const Json* payload = JsonRead::find(data, "payload")) {
            metadata["payload"] = *payload;
        }
    }
    lift("interruptId", &Json::is_string);
    lift("batchId", &Json::is_string);
    lift("prerequisiteInterruptIds", &Json::is_array);
    lift("headline", &Json::is_string);
    lift("proposalEffectedUserId", &Json::is_string);
    lift("proposalEffectorUserId", &Json::is_string);
    lift("proposalIsActingOnBehalf", &Json::is_boolean);

    const int index = indexOf(replyId);
    if (index >= 0) {
        const Json reply = chatMetadataJson(m_messages.at(index));
        if (const Json* segments = JsonRead::find(reply, "thinkingSegments");
            segments && segments->is_array() && !segments->empty()) {
            metadata["thinkingSegments"] = *segments;
        }
        if (const Json* duration = JsonRead::find(reply, "thinkingDuration")) {
            metadata["thinkingDuration"] = *duration;
        }
        m_reasoning.forgetSegments(replyId);
    }
    const Timestamp now = Timestamp::now();
    const std::optional<QString> interruptId = chatTextAt(metadata, "interruptId");
    Message interrupt({.id = makeTempId(QStringLiteral("interrupt-")),
                       .conversationId = ownConversationId(),
                       .content = chatTextAt(event, "text").value_or(QString()),
                       .type = MessageType::Text,
                       .direction = MessageDirection::Inbound,
                       .metadata = JsonObject(std::move(metadata)),
                       .status = Status::Active,
                       .createdAt = now,
                       .updatedAt = now,
                       .messageType = QStringLiteral("interrupt"),
                       .interruptId = interruptId});
    if (index >= 0) {
        replaceAt(index, std::move(interrupt));
    } else {
        m_messages.append(std::move(interrupt));
    }
    m_workflowStatus.reset();
    finishStreaming(Phase::awaitingApproval);
}

void ChatController::applyStatus(const Json& event, const QString& replyId)
{
    const Json& metadata = chatObjectAt(event, "metadata");
    const Json& data = chatObjectAt(metadata, "data");
    const std::optional<QString> message = chatFilledText(metadata, "message");
    if (message) {
        const QString icon =
            chatFilledText(data, "icon")
                .value_or(chatFilledText(metadata, "icon").value_or(QStringLiteral("settings")));
        if (const int index = indexOf(replyId); index >= 0) {
            replaceAt(index, m_reasoning.appendReasoningStep(m_messages.at(index), *message, icon));
            const qint64 round = m_reasoning.resolveRoundIndex(replyId, event);
            replaceAt(index, m_reasoning.appendThinkingSegmentStep(
                                 m_messages.at(index), round,
                                 Json{{"type", "status"},
                                      {"message", message->toStdString()},
                                      {"icon", icon.toStdString()},
                                      {"timestamp", Timestamp::now().toIso8601().toStdString()}}));
        }
    }
    if (const auto duration = chatRoundedAt(data, "thinkingDuration")) {
        if (const int index = indexOf(replyId); index >= 0) {
            Json meta = chatMetadataJson(m_messages.at(index));
            meta["thinkingDuration"] = *duration;
            replaceAt(index,
                      m_messages.at(index).copyWith({.metadata = JsonObject(std::move(meta))}));
        }
    }
    setWorkflowStatus(message);
}

void ChatController::applyProgress(const Json& event)
{
    const Json& metadata = chatObjectAt(event, "metadata");
    const Timestamp now = Timestamp::now();
    m_messages.append(Message({.id = makeTempId(QStringLiteral("progress-")),
                               .conversationId = ownConversationId(),
                               .content = chatTextAt(metadata, "message").value_or(QString()),
                               .type = MessageType::Text,
                               .direction = MessageDirection::Inbound,
                               .metadata = JsonObject(metadata),
                               .status = Status::Active,
                               .createdAt = now,
                               .updatedAt = now,
                               .messageType = QStringLiteral("progress")}));
    notifyListeners();
}

void ChatController::applyThinking(const Json& event, const QString& replyId)
{
    const Json& metadata = chatObjectAt(event, "metadata");
    const Json& data = chatObjectAt(metadata, "data");
    const QString text =
        chatFilledText(event, "text")
            .value_or(chatFilledText(metadata, "message").value_or(QStringLiteral("Thinking...")));
    const QString icon =
        chatFilledText(data, "icon")
            .value_or(chatFilledText(metadata, "icon").value_or(QStringLiteral("thinking")));
    if (const int index = indexOf(replyId); index >= 0) {
        replaceAt(index, m_reasoning.appendReasoningStep(m_messages.at(index), text, icon));
        const qint64 round = m_reasoning.resolveRoundIndex(replyId, event);
        replaceAt(index, m_reasoning.appendThinkingSegmentStep(
                             m_messages.at(index), round,
                             Json{{"type", "thinking"},
                                  {"message", text.toStdString()},
                                  {"icon", icon.toStdString()},
                                  {"timestamp", Timestamp::now().toIso8601().toStdString()}}));
    }
    setWorkflowStatus(text);
}

void ChatController::applyToolExecution(const Json& event, const QString& replyId)
{
    const Json& metadata = chatObjectAt(event, "metadata");
    const Json& data = chatObjectAt(metadata, "data");
    const QString toolName =
        chatFilledText(data, "toolName")
            .value_or(chatFilledText(metadata, "toolName").value_or(QStringLiteral("tool")));
    const QString text = chatFilledText(event, "text")
                             .value_or(chatFilledText(metadata, "message")
                                           .value_or(QStringLiteral("Working on ") + toolName));
    const QString icon =
        chatFilledText(data, "icon")
            .value_or(chatFilledText(metadata, "icon").value_or(QStringLiteral("settings")));
    const std::optional<QString> toolCallId = chatFilledText(metadata, "toolCallId")
                                                  ? chatFilledText(metadata, "toolCallId")
                                                  : chatFilledText(data, "toolCallId");
    const std::optional<QString> argsDigest = chatFilledText(metadata, "argsDigest")
                                                  ? chatFilledText(metadata, "argsDigest")
                                                  : chatFilledText(data, "argsDigest");
    if (const int index = indexOf(replyId); index >= 0) {
        replaceAt(index, m_reasoning.appendReasoningStep(m_messages.at(index), text, icon));
        const qint64 round = m_reasoning.resolveRoundIndex(replyId, event);
        Json step{{"type", "tool_execution"},
                  {"message", text.toStdString()},
                  {"icon", icon.toStdString()},
                  {"toolName", toolName.toStdString()}};
        if (toolCallId) {
            step["toolCallId"] = toolCallId->toStdString();
        }
        if (argsDigest) {
            step["argsDigest"] = argsDigest->toStdString();
        }
        step["status"] = "executing";
        step["timestamp"] = Timestamp::now().toIso8601().toStdString();
        replaceAt(index, m_reasoning.appendThinkingSegmentStep(m_messages.at(index), round,
                                                               std::move(step)));
    }
    setWorkflowStatus(text);
    if (toolName == QLatin1String("create_artifact") ||
        toolName == QLatin1String("generate_image") || toolName == QLatin1String("edit_image")) {
        if (auto signal = m_artifactCapture.maybePreOpen(data, metadata)) {
            setPreOpen(std::move(*signal));
        }
    }
}

void ChatController::applyToolProgress(const Json& event, const QString& replyId)
{
    const Json& metadata = chatObjectAt(event, "metadata");
    const int index = indexOf(replyId);
    if (index < 0) {
        return;
    }
    auto changed = m_reasoning.applyToolProgress(m_messages.at(index),
                                                 chatObjectAt(metadata, "data"), metadata, event);
    if (changed) {
        replaceAt(index, std::move(*changed));
        notifyListeners();
    }
}

void ChatController::applyToolResult(const Json& event, const QString& replyId)
{
    const Json& metadata = chatObjectAt(event, "metadata");
    const std::optional<QString> toolCallId = chatFilledText(metadata, "toolCallId");
    if (!toolCallId) {
        debugPrint(lcStream(),
                   QStringLiteral("[ChatService] tool_result missing toolCallId — dropping: ") +
                       JsonRead::boundedTextForm(event).value_or(QString()));
        return;
    }
    const QString status = chatTextAt(metadata, "status").value_or(QStringLiteral("ok"));
    const int index = indexOf(replyId);
    std::optional<Message> merged;
    if (index >= 0) {
        merged =
            m_reasoning.mergeToolResult(m_messages.at(index), chatRoundedAt(metadata, "durationMs"),
                                        chatTextAt(metadata, "resultDigest"), status, *toolCallId);
    }
    if (!merged) {
        debugPrint(lcStream(),
                   QStringLiteral("[ChatService] tool_result: no matching step for toolCallId=") +
                       *toolCallId + QStringLiteral(" — dropping"));
        return;
    }
    replaceAt(index, std::move(*merged));
    notifyListeners();
}

void ChatController::applyReasoningToken(const Json& event, const QString& replyId,
                                         bool directConcat)
{
    const Json& metadata = chatObjectAt(event, "metadata");
    const QString text = chatTextAt(event, "text").value_or(QString());
    const int index = indexOf(replyId);
    if (index < 0) {
        return;
    }
    const bool stepFlag = m_reasoning.consumeStepSinceLastReasoningChunk(replyId);
    const bool boundary = !directConcat && JsonRead::trueOnlyFlag(metadata, "segmentBoundary");
    const qint64 round = m_reasoning.resolveRoundIndex(replyId, event, true, stepFlag || boundary);
    replaceAt(index, m_reasoning.appendReasoningChunk(m_messages.at(index), text, round, stepFlag,
                                                      directConcat, boundary, ownConversationId()));
    notifyReasoningThrottled();
}

void ChatController::appendToReplyContent(const QString& replyId, const QString& text)
{
    if (const int index = indexOf(replyId); index >= 0) {
        setReplyContent(replyId, m_messages.at(index).content() + text);
    }
}

void ChatController::setReplyContent(const QString& replyId, const QString& text)
{
    if (const int index = indexOf(replyId); index >= 0) {
        replaceAt(index, m_messages.at(index).copyWith(
                             {.content = text, .conversationId = ownConversationId()}));
        // The first words of the answer end the reasoning part of the turn.
        if (!text.isEmpty() && m_phase == Phase::reasoning) {
            m_phase = Phase::answering;
        }
    }
}

void ChatController::captureArtifacts(const Json& event, const QString& replyId)
{
    const int index = indexOf(replyId);
    std::optional<Message> reply;
    if (index >= 0) {
        reply = m_messages.at(index);
    }
    auto captured = m_artifactCapture.capture(event, reply);
    if (captured.reply && index >= 0) {
        replaceAt(index, std::move(*captured.reply));
        notifyListeners();
    }
    if (!captured.announced.isEmpty()) {
        setArrived(std::move(captured.announced));
    }
}

void ChatController::setArrived(QList<BoundArtifact> artifacts)
{
    m_arrived = std::move(artifacts);
    if (!m_isDisposed) {
        Q_EMIT artifactsArrived(m_arrived);
    }
}

void ChatController::setPreOpen(ArtifactPreOpenSignal signal)
{
    m_preOpen = std::move(signal);
    if (!m_isDisposed) {
        Q_EMIT artifactPreOpenChanged(m_preOpen);
    }
}

void ChatController::notifyReasoningThrottled()
{
    if (!m_reasoningNotifyTimer->isActive()) {
        notifyListeners();
        m_reasoningNotifyTimer->start();
    } else {
        m_reasoningNotifyPending = true;
    }
}

void ChatController::cancelReasoningNotifyThrottle()
{
    m_reasoningNotifyTimer->stop();
    m_reasoningNotifyPending = false;
}

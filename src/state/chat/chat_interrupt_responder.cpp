#include "state/chat/chat_interrupt_responder.h"

#include "models/answer_question_event_v1.h"
#include "models/chat_resume_event.h"
#include "models/chat_resume_event_kind.h"
#include "models/confirm_proposal_event_v1.h"
#include "models/refine_proposal_event_v1.h"
#include "services/rest/chat/chat_service.h"
#include "state/chat/chat_helper_host.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/timestamp.h"

#include <QPointer>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;

const QString kApprove = QStringLiteral("APPROVE");
const QString kReject = QStringLiteral("REJECT");

std::chrono::milliseconds& commitTimeoutOverride()
{
    static std::chrono::milliseconds timeout{0};
    return timeout;
}

std::shared_ptr<const Json> objectPtr(Json value)
{
    return std::make_shared<const Json>(std::move(value));
}

QString resolutionWord(const QString& action, const std::optional<QString>& outcome)
{
    if (outcome == QStringLiteral("approve")) {
        return QStringLiteral("approved");
    }
    if (outcome == QStringLiteral("reject")) {
        return QStringLiteral("rejected");
    }
    if (outcome == QStringLiteral("mixed")) {
        return QStringLiteral("partial");
    }
    return action == kApprove ? QStringLiteral("approved") : QStringLiteral("rejected");
}

std::shared_ptr<const ChatResumeEvent> confirmEvent(const QString& interruptId)
{
    return std::make_shared<const ConfirmProposalEventV1>(interruptId);
}

std::shared_ptr<const ChatResumeEvent> refineEvent(const QString& interruptId,
                                                   const QString& instructions)
{
    return std::make_shared<const RefineProposalEventV1>(interruptId, instructions);
}

std::shared_ptr<const ChatResumeEvent> answerEvent(const QString& interruptId,
                                                   std::optional<bool> confirmed,
                                                   std::optional<QString> freeText,
                                                   QStringList selectedValues)
{
    AnswerQuestionEventV1::Answer answer;
    answer.selectedValues = std::move(selectedValues);
    answer.freeText = std::move(freeText);
    answer.confirmed = confirmed;
    return std::make_shared<const AnswerQuestionEventV1>(interruptId, std::move(answer));
}

ChatInterruptAnswer answerWith(std::shared_ptr<const ChatResumeEvent> event)
{
    ChatInterruptAnswer extra;
    extra.resumeEvent = std::move(event);
    return extra;
}

} // namespace

ChatInterruptResponder::ChatInterruptResponder(ChatHelperHost& chat)
    : m_chat(chat)
{
}

QString ChatInterruptResponder::commandFor(const QString& action)
{
    if (action == kApprove) {
        return QStringLiteral("HITL_ACTION::APPROVE");
    }
    if (action == kReject) {
        return QStringLiteral("HITL_ACTION::REJECT");
    }
    return action;
}

std::optional<QString> ChatInterruptResponder::multiItemOutcome(const QString& action)
{
    const QString text = QString(action).remove(QRegularExpression(QStringLiteral("^\\s+")));
    if (!text.startsWith(u'{')) {
        return std::nullopt;
    }
    const std::optional<Json> parsed = JsonRead::parse(text);
    if (!parsed || !parsed->is_object() ||
        JsonRead::lenientText(*parsed, "type") != QStringLiteral("multi_item_decisions")) {
        return std::nullopt;
    }
    const Json* decisions = JsonRead::lenientObject(*parsed, "decisions");
    if (!decisions || decisions->empty()) {
        return std::nullopt;
    }
    bool allApprove = true;
    bool allReject = true;
    for (const auto& [key, value] : decisions->items()) {
        if (!value.is_object() || !value.contains("decision")) {
            return std::nullopt;
        }
        const std::optional<QString> decision = JsonRead::lenientText(value, "decision");
        allApprove = allApprove && decision == QStringLiteral("approve");
        allReject = allReject && decision == QStringLiteral("reject");
    }
    if (allApprove) {
        return QStringLiteral("approve");
    }
    if (allReject) {
        return QStringLiteral("reject");
    }
    return QStringLiteral("mixed");
}

ChatInterruptResponder::Resolution
ChatInterruptResponder::deriveOptimisticResolution(const QString& action,
                                                   const std::optional<QString>& payloadKind,
                                                   const ChatResumeEvent* resumeEvent)
{
    if (!resumeEvent) {
        const std::optional<QString> outcome = multiItemOutcome(action);
        if (!outcome) {
            return {action == kApprove ? QStringLiteral("approved") : QStringLiteral("declined"),
                    nullptr};
        }
        if (*outcome == QStringLiteral("approve")) {
            return {QStringLiteral("approved"), nullptr};
        }
        if (*outcome == QStringLiteral("reject")) {
            return {QStringLiteral("declined"), nullptr};
        }
        return {};
    }
    switch (resumeEvent->kind()) {
    case ChatResumeEventKind::confirmProposalV1: {
        const bool strategyDraft = payloadKind == QStringLiteral("strategy-draft-v1") ||
                                   payloadKind == QStringLiteral("strategy-draft-v2");
        return {strategyDraft ? QStringLiteral("finalized") : QStringLiteral("approved"), nullptr};
    }
    case ChatResumeEventKind::refineProposalV1: {
        Json payload = Json::object();
        if (const auto* refine = dynamic_cast<const RefineProposalEventV1*>(resumeEvent)) {
            payload["instructions"] = refine->instructions().toStdString();
        }
        return {QStringLiteral("refined"), objectPtr(std::move(payload))};
    }
    case ChatResumeEventKind::confirmPrerequisiteV1:
        return {QStringLiteral("approved"), nullptr};
    case ChatResumeEventKind::answerQuestionV1: {
        Json payload = Json::object();
        if (const auto* answer = dynamic_cast<const AnswerQuestionEventV1*>(resumeEvent)) {
            if (!answer->selectedValues().isEmpty()) {
                payload["selectedValues"] = JsonWrite::textList(answer->selectedValues());
            }
            if (answer->freeText()) {
                payload["freeText"] = answer->freeText()->toStdString();
            }
            if (answer->confirmed()) {
                payload["confirmed"] = *answer->confirmed();
            }
        }
        return {QStringLiteral("answered"), objectPtr(std::move(payload))};
    }
    case ChatResumeEventKind::releaseBroadcastV1:
        return {QStringLiteral("approved"), objectPtr(Json{{"scope", "remainder"}})};
    case ChatResumeEventKind::cancelProposalV1:
    case ChatResumeEventKind::cancelPrerequisiteV1:
    case ChatResumeEventKind::cancelBroadcastV1:
        return {QStringLiteral("declined"), nullptr};
    }
    return {};
}

std::chrono::milliseconds ChatInterruptResponder::commitTimeout()
{
    const auto timeout = commitTimeoutOverride();
    return timeout.count() > 0 ? timeout : kCommitTimeout;
}

void ChatInterruptResponder::setCommitTimeoutForTesting(std::chrono::milliseconds timeout)
{
    commitTimeoutOverride() = timeout;
}

bool ChatInterruptResponder::refuses() const
{
    return m_commit.isPending() || m_chat.isSending() || m_chat.isStreaming();
}

QCoro::Task<bool> ChatInterruptResponder::sendInterruptResponse(QString interruptId, QString action,
                                                                ChatInterruptAnswer extra)
{
    if (refuses()) {
        co_return false;
    }
    m_chat.stopResultPoll();
    debugPrint(lcChat(), QStringLiteral("[ChatService] ") +
                             QStringLiteral("Sending interrupt response: ") + action +
                             QStringLiteral(" for ") + interruptId);
    const QString command = commandFor(action);
    m_chat.notifyListeners();
    const bool started = co_await sendToApi(command, interruptId, action, std::move(extra));
    co_return started;
}

QCoro::Task<bool> ChatInterruptResponder::sendQuestionResponse(QString interruptId,
                                                               std::optional<bool> confirmed,
                                                               std::optional<QString> freeText,
                                                               QStringList selectedValues)
{
    if (refuses()) {
        co_return false;
    }
    m_chat.stopResultPoll();
    debugPrint(lcChat(), QStringLiteral("[ChatService] ") +
                             QStringLiteral("Sending question-card response for ") + interruptId);
    m_chat.notifyListeners();
    ChatInterruptAnswer extra = answerWith(
        answerEvent(interruptId, confirmed, std::move(freeText), std::move(selectedValues)));
    const QString command = QStringLiteral("HITL_ACTION::APPROVE");
    const bool started = co_await sendToApi(command, interruptId, kApprove, std::move(extra));
    co_return started;
}

QCoro::Task<bool> ChatInterruptResponder::finalizeStrategyDraft(QString interruptId,
                                                                std::optional<QString> name,
                                                                std::optional<QString> narrative)
{
    if (refuses()) {
        co_return false;
    }
    if (!m_chat.conversationId()) {
        m_chat.setError(QStringLiteral("No active conversation — cannot finalize strategy."));
        co_return false;
    }
    m_chat.stopResultPoll();
    debugPrint(lcChat(), QStringLiteral("[ChatService] ") +
                             QStringLiteral("Finalizing strategy draft for ") + interruptId);
    const QString conversationId = *m_chat.conversationId();
    const std::chrono::milliseconds timeout = commitTimeout();
    ChatService& transport = m_chat.transport();
    auto pending = m_commit.run([&] {
        return transport.commitSetupSession(conversationId, std::move(name), std::move(narrative),
                                            timeout);
    });
    RequestOutcome<ChatService::CommitOutcome> outcome = co_await pending;
    // Dropped with its controller otherwise.
    if (outcome.dropped() || m_chat.isDisposed()) {
        co_return false;
    }
    const ChatService::CommitOutcome commit =
        outcome.succeeded() ? outcome.value()
                            : ChatService::CommitOutcome{false, ChatService::commitFailedText()};
    if (!commit.committed) {
        m_chat.setError(commit.error);
        co_return false;
    }
    // The user may have started a turn while the commit ran.
    if (refuses()) {
        co_return false;
    }
    ChatInterruptAnswer extra = answerWith(confirmEvent(interruptId));
    const bool started = co_await sendToApi(QStringLiteral("HITL_ACTION::APPROVE"), interruptId,
                                            kApprove, std::move(extra));
    co_return started;
}

QCoro::Task<bool> ChatInterruptResponder::refineStrategyDraft(QString interruptId,
                                                              QString instructions)
{
    if (refuses()) {
        co_return false;
    }
    m_chat.stopResultPoll();
    debugPrint(lcChat(), QStringLiteral("[ChatService] ") +
                             QStringLiteral("Refining strategy draft for ") + interruptId);
    ChatInterruptAnswer extra = answerWith(refineEvent(interruptId, instructions));
    const bool started = co_await sendToApi(QStringLiteral("HITL_ACTION::REJECT"), interruptId,
                                            kReject, std::move(extra));
    co_return started;
}

QCoro::Task<bool> ChatInterruptResponder::sendToApi(QString command, QString interruptId,
                                                    QString action, ChatInterruptAnswer extra)
{
    QByteArray body = ChatService::answerBody(command, interruptId, m_chat.conversationId(), extra);
    // The event is held by the callback itself: the answer's own copy lives in this frame.
    std::shared_ptr<const ChatResumeEvent> event = extra.resumeEvent;
    // Named, not a temporary of the co_await expression: GCC 12 destroys such temporaries twice.
    std::function<void()> onAccepted = [this, interruptId, action, event] {
        resolveOptimistically(interruptId, action, event.get());
    };
    const bool started =
        co_await m_chat.postInterruptAnswer(std::move(body), std::move(onAccepted));
    co_return started;
}

void ChatInterruptResponder::resolveOptimistically(const QString& interruptId,
                                                   const QString& action,
                                                   const ChatResumeEvent* resumeEvent)
{
    const QString resolvedAt = Timestamp::now().toIso8601();
    QList<Message> messages = m_chat.transcript();
    int index = -1;
    for (int i = 0; i < messages.size(); ++i) {
        if (messages[i].interruptId() == interruptId) {
            index = i;
            break;
        }
    }
    Json resolution = Json::object();
    resolution["type"] = "interrupt";
    resolution["interruptStatus"] = "RESOLVED";
    if (index < 0) {
        resolution["resolution"] = action == kApprove ? "approved" : "rejected";
        resolution["resolvedAt"] = resolvedAt.toStdString();
        m_chat.setPendingResolution(interruptId, JsonObject(std::move(resolution)));
        m_chat.notifyListeners();
        return;
    }
    const Message& message = messages[index];
    std::optional<QString> payloadKind;
    if (message.metadata()) {
        payloadKind = JsonRead::lenientText(message.metadata()->json(), "payloadKind");
    }
    const Resolution derived = deriveOptimisticResolution(action, payloadKind, resumeEvent);
    resolution["resolution"] = resolutionWord(action, multiItemOutcome(action)).toStdString();
    resolution["resolvedAt"] = resolvedAt.toStdString();
    if (derived.kind) {
        resolution["resolutionKind"] = derived.kind->toStdString();
    }
    if (derived.payload) {
        resolution["resolutionPayload"] = *derived.payload;
    }
    Json metadata = message.metadata() ? message.metadata()->json() : Json::object();
    for (const auto& [key, value] : resolution.items()) {
        metadata[key] = value;
    }
    m_chat.setPendingResolution(interruptId, JsonObject(resolution));
    Message::Changes changes;
    changes.metadata = JsonObject(std::move(metadata));
    messages[index] = message.copyWith(changes);
    m_chat.setTranscript(std::move(messages));
    m_chat.notifyListeners();
}

#include "services/chat_interrupt_responder.h"

#include "models/answer_question_event_v1.h"
#include "models/chat_resume_event.h"
#include "models/chat_resume_event_kind.h"
#include "models/confirm_proposal_event_v1.h"
#include "models/refine_proposal_event_v1.h"
#include "services/repository_conventions.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_redaction.h"
#include "utils/timestamp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>

#include <QCoroNetworkReply>

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;

const QString kApprove = QStringLiteral("APPROVE");
const QString kReject = QStringLiteral("REJECT");
const QString kCommitFailed =
    QStringLiteral("I couldn't finish setting up this plan. Please try again.");
const QString kCommitTimedOut = QStringLiteral(
    "I couldn't finish setting up this plan: the service took too long to answer. Please try "
    "again.");

std::chrono::milliseconds& commitTimeoutOverride()
{
    static std::chrono::milliseconds timeout{0};
    return timeout;
}
// Enough of a refused commit's body to tell what went wrong without writing all of it out.
constexpr int kLoggedBodyChars = 200;

void responderLog(const QString& text)
{
    debugPrint(QStringLiteral("[ChatService] ") + text);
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

ChatService::InterruptAnswer answerWith(std::shared_ptr<const ChatResumeEvent> event)
{
    ChatService::InterruptAnswer extra;
    extra.resumeEvent = std::move(event);
    return extra;
}

} // namespace

ChatInterruptResponder::ChatInterruptResponder(ChatService& chat)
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

Json ChatInterruptResponder::answerBody(const QString& command, const QString& interruptId,
                                        const ChatService::InterruptAnswer& extra) const
{
    Json body = Json::object();
    body["history"] = Json::array();
    body["command"] = command.toStdString();
    body["conversationId"] = JsonWrite::text(m_chat.conversationId());
    body["isInterruptResponse"] = true;
    body["interruptId"] = interruptId.toStdString();
    if (extra.resumeEvent) {
        Json event = extra.resumeEvent->toJson();
        if (extra.resumeAddress && !extra.resumeAddress->isEmpty()) {
            event["resumeAddress"] = extra.resumeAddress->toStdString();
        }
        if (extra.operatorNote && !extra.operatorNote->trimmed().isEmpty()) {
            event["operatorNote"] = extra.operatorNote->trimmed().toStdString();
        }
        body["resumeEvent"] = std::move(event);
    }
    return body;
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
    return m_committing || m_chat.isSending() || m_chat.isStreaming();
}

QCoro::Task<bool> ChatInterruptResponder::sendInterruptResponse(QString interruptId, QString action,
                                                                ChatService::InterruptAnswer extra)
{
    if (refuses()) {
        co_return false;
    }
    m_chat.stopResultPoll();
    responderLog(QStringLiteral("Sending interrupt response: ") + action + QStringLiteral(" for ") +
        interruptId);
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
    responderLog(QStringLiteral("Sending question-card response for ") + interruptId);
    m_chat.notifyListeners();
    ChatService::InterruptAnswer extra = answerWith(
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
    responderLog(QStringLiteral("Finalizing strategy draft for ") + interruptId);
    const QPointer<ChatService> chat(&m_chat);
    m_committing = true;
    const bool committed = co_await commitSetupSession(*m_chat.conversationId(), std::move(name),
                                                       std::move(narrative));
    // Gone with its service otherwise.
    if (!chat) {
        co_return false;
    }
    m_committing = false;
    if (chat->isDisposed() || !committed) {
        co_return false;
    }
    // The user may have started a turn while the commit ran.
    if (refuses()) {
        co_return false;
    }
    ChatService::InterruptAnswer extra = answerWith(confirmEvent(interruptId));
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
    responderLog(QStringLiteral("Refining strategy draft for ") + interruptId);
    ChatService::InterruptAnswer extra = answerWith(refineEvent(interruptId, instructions));
    const bool started = co_await sendToApi(QStringLiteral("HITL_ACTION::REJECT"), interruptId,
                                            kReject, std::move(extra));
    co_return started;
}

QCoro::Task<bool> ChatInterruptResponder::sendToApi(QString command, QString interruptId,
                                                    QString action,
                                                    ChatService::InterruptAnswer extra)
{
    Json body = answerBody(command, interruptId, extra);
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

QCoro::Task<bool> ChatInterruptResponder::commitSetupSession(QString conversationId,
                                                             std::optional<QString> name,
                                                             std::optional<QString> narrative)
{
    const QPointer<ChatService> chat(&m_chat);
    try {
        const ChatService::Headers headers = co_await ChatService::authHeaders();
        if (!chat || chat->isDisposed()) {
            co_return false;
        }
        QNetworkRequest request(ChatService::apiUrl(
            QStringLiteral("/setup/sessions/") +
            RepositoryConventions::pathSegment(conversationId) + QStringLiteral("/commit")));
        for (const auto& [headerName, value] : headers) {
            request.setRawHeader(headerName, value);
        }
        request.setRawHeader("Content-Type", "application/json");
        request.setTransferTimeout(int(commitTimeout().count()));
        Json body = Json::object();
        if (name && !name->trimmed().isEmpty()) {
            body["name"] = name->trimmed().toStdString();
        }
        if (narrative && !narrative->trimmed().isEmpty()) {
            body["narrative"] = narrative->trimmed().toStdString();
        }
        const auto deleteLater = [](QNetworkReply* r) { r->deleteLater(); };
        std::unique_ptr<QNetworkReply, decltype(deleteLater)> reply(
            m_chat.network().post(request, QByteArray::fromStdString(body.dump())), deleteLater);
        if (!reply->isFinished()) {
            co_await reply.get();
        }
        if (!chat || chat->isDisposed()) {
            co_return false;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            // The transfer time-out aborts the request; nothing else cancels it.
            const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError ||
                                  reply->error() == QNetworkReply::TimeoutError;
            m_chat.setError(timedOut ? kCommitTimedOut : kCommitFailed);
            responderLog(QStringLiteral("commit error: ") + reply->errorString());
            co_return false;
        }
        if (status.toInt() != 200) {
            const QByteArray bytes = reply->readAll();
            QString message = kCommitFailed;
            if (const std::optional<Json> parsed = JsonRead::parse(bytes);
                parsed && parsed->is_object()) {
                if (const std::optional<QString> text = JsonRead::lenientText(*parsed, "message");
                    text && !text->trimmed().isEmpty()) {
                    message = *text;
                }
            }
            m_chat.setError(message);
            responderLog(QStringLiteral("commit failed: ") + QString::number(status.toInt()) +
                         u' ' + redactSensitive(QString::fromUtf8(bytes).left(kLoggedBodyChars)));
            co_return false;
        }
        co_return true;
    } catch (const std::exception& error) {
        if (chat && !chat->isDisposed()) {
            m_chat.setError(kCommitFailed);
            responderLog(QStringLiteral("commit error: ") + QString::fromUtf8(error.what()));
        }
    }
    co_return false;
}

#include "state/pending_action_detail_controller.h"

#include "models/pending_action_record.h"
#include "models/pending_recipients.h"
#include "services/rest/pending_actions/pending_queue_api.h"
#include "services/net/dio_exception.h"
#include "services/stores/hive_bootstrap.h"
#include "services/rest/pending_actions/decision_draft_action_api.h"
#include "services/rest/pending_actions/pending_action_detail_api.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "utils/timestamp.h"

#include <QPointer>
#include <QUrl>

namespace {

const QString kTryAgainForDetail = QStringLiteral("Please try again.");

// A download address: an absolute http(s) address, or a path on the API host.
std::optional<QUrl> downloadUrlForDetail(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty()) {
        return url;
    }
    if (url.scheme().isEmpty() && url.host().isEmpty() && trimmed.startsWith(QLatin1Char('/')) &&
        !trimmed.startsWith(QLatin1String("//"))) {
        return url;
    }
    return std::nullopt;
}

std::optional<int> statusOfFailureForDetail(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DioException& failure) {
        return failure.statusCode();
    } catch (...) {
    }
    return std::nullopt;
}

bool isDioFailureForDetail(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DioException&) {
        return true;
    } catch (...) {
    }
    return false;
}

nlohmann::ordered_json failureBodyForDetail(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DioException& failure) {
        if (failure.response()) {
            return failure.response()->data();
        }
    } catch (...) {
    }
    return nullptr;
}

} // namespace

PendingActionDetailController::PendingActionDetailController(QString id, Environment environment,
                                                             QObject* parent)
    : QObject(parent)
    , m_id(std::move(id))
    , m_env(std::move(environment))
{
    if (!m_env.documentsFolder) {
        m_env.documentsFolder = [] { return HiveBootstrap::documentsFolder(); };
    }
}

PendingActionDetailController::~PendingActionDetailController()
{
    // The dropped callers resume from here, while every member is still there: they see
    // m_closing and return, and nothing they do is announced.
    m_closing = true;
    blockSignals(true);
    m_load.cancel();
    m_draftCalls.cancelAll();
    blockSignals(false);
}

bool PendingActionDetailController::composerEligible() const
{
    return m_record && !m_isLoading && !m_error && PendingActionRecord::composerEligible(*m_record);
}

void PendingActionDetailController::toast(QString title, QString message, ToastVariant variant)
{
    Q_EMIT toastRequested(Toast{std::move(title), std::move(message), variant});
}

void PendingActionDetailController::setProcessing(bool processing)
{
    m_isProcessing = processing;
    Q_EMIT changed();
}

QCoro::Task<void>
PendingActionDetailController::decide(std::function<QCoro::Task<QString>()> call, QString doneTitle,
                                      ToastVariant doneVariant,
                                      std::function<void(std::exception_ptr)> failed)
{
    if (m_isProcessing) {
        co_return;
    }
    QPointer<PendingActionDetailController> self(this);
    setProcessing(true);
    bool stopped = false;
    // Awaited at once: the body holds references to this frame.
    auto deciding = settle([&]() -> QCoro::Task<void> {
        const QString message = co_await call();
        if (!self) {
            stopped = true;
            co_return;
        }
        toast(doneTitle, message, doneVariant);
        co_await load();
        if (m_closing) {
            stopped = true;
        }
    });
    const std::exception_ptr failure = (co_await std::move(deciding)).failure;
    if (stopped) {
        co_return;
    }
    if (failure && self) {
        failed(failure);
    }
    if (self) {
        setProcessing(false);
    }
}

void PendingActionDetailController::serverFailureToast(const QString& title,
                                                       std::exception_ptr error)
{
    toast(title, PendingActionDetailApi::serverErrorMessage(error).value_or(kTryAgainForDetail),
          ToastVariant::error);
}

QCoro::Task<void> PendingActionDetailController::load()
{
    m_isLoading = true;
    m_error.reset();
    Q_EMIT changed();
    auto outcome = co_await m_load.run([this] { return PendingActionDetailApi::load(m_id); });
    // A reply that arrives after the page closed, or after a later load started, is dropped.
    if (outcome.dropped()) {
        co_return;
    }
    std::optional<Json> record;
    if (outcome.succeeded()) {
        try {
            record = PendingActionDetailApi::recordOf(outcome.value());
        } catch (...) {
            record.reset();
        }
    }
    m_isLoading = false;
    if (record) {
        m_record = std::move(record);
        syncDraftEditController();
    } else {
        m_error = QStringLiteral("Failed to load pending action");
    }
    Q_EMIT changed();
}

void PendingActionDetailController::syncDraftEditController()
{
    if (!m_record) {
        return;
    }
    const std::optional<QString> draft = PendingActionRecord::replyDraft(*m_record);
    if (!draft) {
        return;
    }
    if (draft != m_syncedDraftText) {
        m_draftEdit.setText(*draft);
        m_syncedDraftText = draft;
    }
}

void PendingActionDetailController::seedEmailReply()
{
    if (!m_record) {
        return;
    }
    const QString draft =
        PendingActionRecord::text(PendingActionRecord::payload(*m_record), "draftReplyText");
    if (!m_emailReplySeeded || (m_emailReply.text().isEmpty() && !draft.isEmpty())) {
        m_emailReply.setText(draft);
        m_emailReplySeeded = true;
    }
}

QCoro::Task<void> PendingActionDetailController::approveBroadcast()
{
    co_await decide(
        [this]() -> QCoro::Task<QString> {
            co_await PendingActionDetailApi::approveBroadcast(m_id);
            co_return QString();
        },
        QStringLiteral("Approved"), ToastVariant::success,
        [this](std::exception_ptr error) {
            serverFailureToast(QStringLiteral("Couldn't approve this"), error);
        });
}

QCoro::Task<void> PendingActionDetailController::markBroadcastPosted()
{
    co_await decide(
        [this]() -> QCoro::Task<QString> {
            // In UTC with its zone, so the service reads the instant the user gave.
            co_await PendingActionDetailApi::markBroadcastPosted(m_id,
                                                                 Timestamp::nowUtc().toIso8601());
            co_return QString();
        },
        QStringLiteral("Marked as posted"), ToastVariant::success,
        [this](std::exception_ptr) {
            toast(QStringLiteral("Failed to mark as posted"), {}, ToastVariant::error);
        });
}

QCoro::Task<void> PendingActionDetailController::rejectBroadcast()
{
    co_await decide(
        [this]() -> QCoro::Task<QString> {
            co_await PendingActionDetailApi::rejectBroadcast(m_id, m_rejectReason.text());
            co_return QString();
        },
        QStringLiteral("Declined"), ToastVariant::warning,
        [this](std::exception_ptr error) {
            serverFailureToast(QStringLiteral("Couldn't decline this"), error);
        });
}

QCoro::Task<void> PendingActionDetailController::approveGeneralized(QString successTitle,
                                                                    bool showHandlerMessage)
{
    co_await decide(
        [this, showHandlerMessage]() -> QCoro::Task<QString> {
            const HttpResponse response =
                co_await PendingActionDetailApi::approve(m_id, m_draftEdit.text());
            co_return showHandlerMessage
                ? PendingActionDetailApi::messageOf(response.data()).value_or(QString())
                : QString();
        },
        std::move(successTitle), ToastVariant::success,
        [this](std::exception_ptr error) {
            if (statusOfFailureForDetail(error) == 501) {
                const Json body = failureBodyForDetail(error);
                // The body's keys only: its texts may be personal.
                debugPrint(lcActions(), QStringLiteral("pending-action approve 501: ") +
                                            PendingActionDetailApi::bodyShapeForLog(body));
                if (const auto operatorMessage = PendingActionDetailApi::operatorMessageOf(body)) {
                    toast(QStringLiteral("Can't post there"), *operatorMessage,
                          ToastVariant::warning);
                } else {
                    toast(QStringLiteral("Not ready to send yet"),
                          PendingActionDetailApi::messageOf(body).value_or(
                              QStringLiteral("We are still wiring this up. Your draft is saved.")),
                          ToastVariant::warning);
                }
            } else {
                const std::optional<QString> server =
                    isDioFailureForDetail(error) ? PendingActionDetailApi::serverErrorMessage(error)
                                                 : std::nullopt;
                toast(QStringLiteral("Couldn't approve this"), server.value_or(kTryAgainForDetail),
                      ToastVariant::error);
            }
        });
}

QCoro::Task<void> PendingActionDetailController::rejectGeneralized()
{
    co_await decide(
        [this]() -> QCoro::Task<QString> {
            co_await PendingActionDetailApi::reject(m_id, m_rejectReason.text());
            co_return QString();
        },
        QStringLiteral("Declined"), ToastVariant::warning,
        [this](std::exception_ptr error) {
            serverFailureToast(QStringLiteral("Couldn't decline this"), error);
        });
}

QCoro::Task<void> PendingActionDetailController::approveEmailReply()
{
    co_await decide(
        [this]() -> QCoro::Task<QString> {
            co_await PendingActionDetailApi::approve(m_id, m_emailReply.text());
            co_return QString();
        },
        QStringLiteral("Reply sent"), ToastVariant::success,
        [this](std::exception_ptr error) {
            if (statusOfFailureForDetail(error) == 501) {
                debugPrint(lcActions(), QStringLiteral("email-reply approve 501: ") +
                                            PendingActionDetailApi::bodyShapeForLog(
                                                failureBodyForDetail(error)));
                toast(QStringLiteral("Not ready to send yet"),
                      QStringLiteral("We are still wiring this up. Your draft is saved."),
                      ToastVariant::warning);
            } else {
                serverFailureToast(QStringLiteral("Failed to send"), error);
            }
        });
}

QCoro::Task<void> PendingActionDetailController::downloadMedia(QList<Json> items, QString label)
{
    if (items.isEmpty() || m_isDownloading) {
        co_return;
    }
    QPointer<PendingActionDetailController> self(this);
    m_isDownloading = true;
    Q_EMIT changed();
    // Taken now: the batch goes on when the page closes meanwhile.
    const QString folder = m_env.documentsFolder();
    int downloaded = 0;
    int failed = 0;
    for (const Json& item : items) {
        const std::optional<QString> url = PendingActionRecord::firstPresent(item, {"url"});
        const QString fileName =
            PendingActionRecord::firstPresent(item, {"filename"})
                .value_or(QStringLiteral("file_") + QString::number(Clock::nowMillis()));
        const std::optional<QUrl> target = url ? downloadUrlForDetail(*url) : std::nullopt;
        if (!target) {
            ++failed;
            continue;
        }
        auto downloading = settle([url = *target, folder, fileName] {
            return PendingActionDetailApi::download(url, folder, fileName);
        });
        if (const std::exception_ptr failure = (co_await std::move(downloading)).failure) {
            debugPrint(lcActions(), QStringLiteral("[PendingActionDetail] download failed: ") +
                                        AsyncErrors::describe(failure));
            ++failed;
        } else {
            ++downloaded;
        }
    }
    if (!self) {
        co_return;
    }
    const QString counted =
        QStringLiteral("Downloaded ") + QString::number(downloaded) + QLatin1Char(' ') + label;
    if (failed == 0) {
        toast(counted, {}, ToastVariant::success);
    } else {
        toast(counted + QStringLiteral(" (") + QString::number(failed) + QStringLiteral(" failed)"),
              {}, ToastVariant::warning);
    }
    m_isDownloading = false;
    Q_EMIT changed();
}

void PendingActionDetailController::handleComposerSend(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    switch (m_composerMode) {
    case ComposerMode::aiRegen:
        return;
    case ComposerMode::youPlusAiRefine:
        m_composerText.clear();
        AsyncErrors::detach(regenerateDraft(std::optional<QString>(trimmed)));
        return;
    case ComposerMode::you:
        // The service's draft is not synced: a reload with the same draft keeps this text.
        m_draftEdit.setText(trimmed);
        m_composerText.clear();
        Q_EMIT changed();
        toast(QStringLiteral("Draft updated. Tap Approve to send it."), {}, ToastVariant::info);
        return;
    }
}

void PendingActionDetailController::handleComposerModeChanged(ComposerMode mode)
{
    const ComposerMode previous = m_composerMode;
    m_composerMode = mode;
    Q_EMIT changed();
    if (mode == ComposerMode::aiRegen && previous != ComposerMode::aiRegen) {
        AsyncErrors::detach(regenerateDraft(std::nullopt));
    }
}

QCoro::Task<void> PendingActionDetailController::regenerateDraft(std::optional<QString> guidance)
{
    if (m_isRegenerating) {
        co_return;
    }
    QPointer<PendingActionDetailController> self(this);
    m_isRegenerating = true;
    m_aiStatus = AiStatusRowState::drafting;
    Q_EMIT changed();
    bool failedHttp = false;
    bool failedOther = false;
    std::optional<QString> server;
    std::optional<Json> data;
    // Awaited at once: the body holds references to this frame.
    auto drafting = settle([&]() -> QCoro::Task<void> {
        std::optional<QString> cleaned;
        if (guidance.has_value()) {
            cleaned = guidance->trimmed();
        }
        const QString id = m_id;
        const HttpResponse response =
            co_await PendingActionDetailApi::regenerateDraft(id, std::move(cleaned));
        const Json& body = response.data();
        if (body.is_object() && body.contains("status") && body["status"].is_string() &&
            body["status"].get<std::string>() == "success" && body.contains("data") &&
            body["data"].is_object()) {
            data = body["data"];
        } else {
            failedOther = true;
        }
    });
    if (const std::exception_ptr error = (co_await std::move(drafting)).failure) {
        if (isDioFailureForDetail(error)) {
            failedHttp = true;
            server = PendingActionDetailApi::serverErrorMessage(error);
        } else {
            failedOther = true;
        }
    }
    if (!self) {
        co_return;
    }
    if (data && m_record) {
        m_record = PendingActionRecord::mergeRegenerated(*m_record, *data);
        syncDraftEditController();
        m_aiStatus = AiStatusRowState::idle;
        Q_EMIT changed();
        toast(QStringLiteral("Draft updated"), {}, ToastVariant::success);
    } else if (failedHttp || failedOther || !m_record) {
        m_aiStatus = AiStatusRowState::idle;
        toast(QStringLiteral("Couldn't update the draft"),
              failedHttp ? server.value_or(kTryAgainForDetail) : kTryAgainForDetail,
              ToastVariant::error);
    }
    m_isRegenerating = false;
    Q_EMIT changed();
}

QStringList PendingActionDetailController::currentRecipientSelection() const
{
    return PendingRecipients::currentSelection(
        m_selectedRecipients,
        m_record ? PendingActionRecord::recipientObjects(*m_record) : QList<Json>());
}

bool PendingActionDetailController::isRecipientSelected(const Json& recipient) const
{
    const QString key = PendingRecipients::keyOf(recipient);
    return !key.isEmpty() && m_selectedRecipients.contains(key);
}

void PendingActionDetailController::toggleRecipient(const Json& recipient)
{
    const QString key = PendingRecipients::keyOf(recipient);
    if (key.isEmpty()) {
        return;
    }
    if (!m_selectedRecipients.removeOne(key)) {
        m_selectedRecipients.append(key);
    }
    Q_EMIT changed();
}

QCoro::Task<void> PendingActionDetailController::approveSelectedRecipients()
{
    // Only keys of recipients still listed go out: a key kept from an earlier version of the
    // list names nobody the user can see. Not through decide(): its call may capture nothing
    // that needs destroying.
    const QStringList keys = currentRecipientSelection();
    if (m_isProcessing || keys.isEmpty()) {
        co_return;
    }
    QPointer<PendingActionDetailController> self(this);
    setProcessing(true);
    bool failed = false;
    try {
        const QString id = m_id;
        co_await PendingQueueApi::approveRecipients(id, keys);
    } catch (...) {
        failed = true;
    }
    if (!self) {
        co_return;
    }
    if (failed) {
        toast(QStringLiteral("Could not approve those recipients"), kTryAgainForDetail,
              ToastVariant::error);
    } else {
        m_selectedRecipients.clear();
        toast(QStringLiteral("Approved"), {}, ToastVariant::success);
        co_await load();
        if (m_closing) {
            co_return;
        }
    }
    if (self) {
        setProcessing(false);
    }
}

QCoro::Task<void> PendingActionDetailController::approveAllRecipients()
{
    if (m_isProcessing || !m_record) {
        co_return;
    }
    const qint64 count = PendingActionRecord::recipientObjects(*m_record).size();
    if (count <= PendingRecipients::kConfirmAbove) {
        co_await doApproveAllRecipients(std::nullopt, true);
        co_return;
    }
    QPointer<PendingActionDetailController> self(this);
    setProcessing(true);
    std::optional<PendingRecipients::Summary> summary;
    bool failed = false;
    try {
        const Json body = co_await PendingQueueApi::recipientsSummary(m_id);
        summary = PendingRecipients::summaryOf(body);
    } catch (...) {
        failed = true;
    }
    if (!self) {
        co_return;
    }
    setProcessing(false);
    if (failed) {
        toast(QStringLiteral("Could not load the recipient summary"), kTryAgainForDetail,
              ToastVariant::error);
        co_return;
    }
    if (!summary) {
        toast(QStringLiteral("No recipient summary available"), {}, ToastVariant::error);
        co_return;
    }
    ConfirmRequest request;
    request.title = QStringLiteral("Send to all of them?");
    request.body = PendingRecipients::confirmSentence(summary->totalCount.value_or(count));
    request.detail = PendingRecipients::formatChannelMix(summary->channelMix);
    request.confirmLabel = QStringLiteral("Send to all");
    const bool confirmed = m_env.confirm ? co_await m_env.confirm(std::move(request)) : false;
    if (!self || !confirmed) {
        co_return;
    }
    co_await doApproveAllRecipients(summary->hash.value_or(QString()), false);
}

QCoro::Task<void> PendingActionDetailController::doApproveAllRecipients(std::optional<QString> hash,
                                                                        bool skipConfirm)
{
    if (m_isProcessing) {
        co_return;
    }
    QPointer<PendingActionDetailController> self(this);
    setProcessing(true);
    if (!hash && skipConfirm) {
        // The hash lets the service refuse when the list changed since the user looked at it;
        // without it nothing goes out.
        bool summaryFailed = false;
        try {
            const Json body = co_await PendingQueueApi::recipientsSummary(m_id);
            hash = PendingRecipients::hashOf(body);
        } catch (...) {
            summaryFailed = true;
        }
        if (!self) {
            co_return;
        }
        if (summaryFailed) {
            toast(QStringLiteral("Could not load the recipient summary"), kTryAgainForDetail,
                  ToastVariant::error);
            setProcessing(false);
            co_return;
        }
    }
    auto approving = settle([id = m_id, hash] {
        return PendingQueueApi::approveAllRecipients(id, hash.value_or(QString()));
    });
    const std::exception_ptr failure = (co_await std::move(approving)).failure;
    if (!self) {
        co_return;
    }
    if (!failure) {
        m_selectedRecipients.clear();
        toast(QStringLiteral("Sent to everyone"), {}, ToastVariant::success);
        co_await load();
        if (m_closing) {
            co_return;
        }
    } else if (statusOfFailureForDetail(failure) == 409) {
        toast(QStringLiteral("Recipients updated — review again"),
              QStringLiteral("The list changed since I checked. Pull up the latest below."),
              ToastVariant::warning);
        co_await load();
        if (m_closing) {
            co_return;
        }
    } else {
        toast(QStringLiteral("Could not approve all"), kTryAgainForDetail, ToastVariant::error);
    }
    if (self) {
        setProcessing(false);
    }
}

QCoro::Task<void>
PendingActionDetailController::approveDecisionDraft(std::optional<QString> chosenChannel)
{
    if (m_isProcessing) {
        co_return;
    }
    QPointer<PendingActionDetailController> self(this);
    const QString channel = chosenChannel.value_or(QString());
    setProcessing(true);
    auto approving =
        settle([id = m_id, channel] { return PendingQueueApi::approveDecisionDraft(id, channel); });
    const std::exception_ptr failure = (co_await std::move(approving)).failure;
    if (!self) {
        co_return;
    }
    if (!failure) {
        toast(QStringLiteral("Approved"), {}, ToastVariant::success);
        co_await load();
        if (m_closing) {
            co_return;
        }
    } else if (statusOfFailureForDetail(failure) == 501) {
        // The body's keys only: its texts may be personal.
        debugPrint(lcActions(),
                   QStringLiteral("decision-draft approve 501: ") +
                       PendingActionDetailApi::bodyShapeForLog(failureBodyForDetail(failure)));
        toast(QStringLiteral("Not ready to send yet"),
              QStringLiteral("We are still wiring this up. Your draft is saved."),
              ToastVariant::warning);
    } else {
        serverFailureToast(QStringLiteral("Failed to approve"), failure);
    }
    if (self) {
        setProcessing(false);
    }
}

QCoro::Task<void> PendingActionDetailController::composeDecisionDraft(QString actionId,
                                                                      QString channel)
{
    auto outcome = co_await m_draftCalls.run([&] {
        return DecisionDraftActionApi::instance().compose(std::move(actionId), std::move(channel));
    });
    if (outcome.failed()) {
        outcome.rethrow();
    }
}

QCoro::Task<std::optional<QString>>
PendingActionDetailController::updateDraftRecipient(QString contactId, std::optional<QString> email,
                                                    std::optional<QString> phone,
                                                    std::optional<QString> adoptedFrom)
{
    ContactService::ContactUpdate update;
    update.email = std::move(email);
    update.phone = std::move(phone);
    if (adoptedFrom) {
        update.metadata =
            JsonObject(nlohmann::ordered_json{{"adoptedFrom", adoptedFrom->toStdString()}});
    }
    auto outcome = co_await m_draftCalls.run(
        [&] { return m_contacts.updateContact(std::move(contactId), std::move(update)); });
    if (!outcome.failed()) {
        co_return std::nullopt;
    }
    co_return PendingActionDetailApi::serverErrorMessage(outcome.error()).value_or(QString());
}

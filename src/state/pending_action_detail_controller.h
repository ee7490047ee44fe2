#pragma once

#include "models/toast_variant.h"
#include "services/net/request_scope.h"
#include "state/ai_status_row_state.h"
#include "state/domain_services/contact_service.h"
#include "state/composer_mode.h"
#include "utils/text_controller.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

// The state of the detail page of one pending action and every call it makes: the record as the
// service sent it, the one busy flag of all decisions, the download and regeneration flags, the
// bottom composer's mode and the page's text editors. Each change emits changed(); each piece
// of feedback is a toastRequested() for the page to show. Destroying the controller (closing
// the page) aborts the load and the decision draft's calls still running and drops every reply
// that arrives afterwards; decisions already sent are not aborted. UI thread only.
class PendingActionDetailController final : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    struct Toast {
        QString title;
        QString message;
        ToastVariant variant = ToastVariant::success;
    };

    // A question for the user: the title, the body, an optional second line under it in the
    // secondary text colour, and the confirming button's label.
    struct ConfirmRequest {
        QString title;
        QString body;
        QString detail;
        QString confirmLabel;
    };

    struct Environment {
        // Where downloads land; the documents folder by default.
        std::function<QString()> documentsFolder;
        // Asks the user; true only when confirmed. Empty: never confirmed.
        std::function<QCoro::Task<bool>(ConfirmRequest)> confirm;
    };

    explicit PendingActionDetailController(QString id, Environment environment = {},
                                           QObject* parent = nullptr);
    ~PendingActionDetailController() override;

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    // The last record loaded; kept (not shown) while a later load failed.
    [[nodiscard]] const std::optional<Json>& record() const { return m_record; }
    [[nodiscard]] bool isProcessing() const { return m_isProcessing; }
    [[nodiscard]] bool isDownloading() const { return m_isDownloading; }
    [[nodiscard]] bool isRegenerating() const { return m_isRegenerating; }
    [[nodiscard]] AiStatusRowState aiStatus() const { return m_aiStatus; }
    [[nodiscard]] ComposerMode composerMode() const { return m_composerMode; }
    // The record is loaded, the page shows it and the bottom composer is offered for it.
    [[nodiscard]] bool composerEligible() const;

    // The decline reason (kept from one dialog to the next), the composer's input, the reply
    // draft of direct-message and comment replies, the e-mail reply.
    [[nodiscard]] TextController& rejectReason() { return m_rejectReason; }
    [[nodiscard]] TextController& composerText() { return m_composerText; }
    [[nodiscard]] TextController& draftEdit() { return m_draftEdit; }
    [[nodiscard]] TextController& emailReply() { return m_emailReply; }

    // Loads (or reloads) the record. A load started while another runs aborts the older one:
    // only the reply of the latest one is applied.
    QCoro::Task<void> load();

    // Broadcast posts: "Post Now", "Mark as posted" and the broadcast decline.
    QCoro::Task<void> approveBroadcast();
    QCoro::Task<void> markBroadcastPosted();
    QCoro::Task<void> rejectBroadcast();
    // The generalized decisions of every other type.
    QCoro::Task<void> approveGeneralized(QString successTitle = QStringLiteral("Approved"),
                                         bool showHandlerMessage = false);
    QCoro::Task<void> rejectGeneralized();
    // "Send reply" of an e-mail reply, with the e-mail editor's text.
    QCoro::Task<void> approveEmailReply();
    // Downloads the items one after another into the documents folder and reports once with
    // `label` ("images", "videos", "documents"). Items without a usable url or with an unsafe
    // "filename" count as failed.
    QCoro::Task<void> downloadMedia(QList<Json> items, QString label);

    // Multi-recipient actions. The picked recipient keys, in the order they were picked; they
    // outlive reloads, and only those still listed count.
    [[nodiscard]] const QStringList& selectedRecipientIds() const { return m_selectedRecipients; }
    // The picked keys that belong to a recipient of the loaded record.
    [[nodiscard]] QStringList currentRecipientSelection() const;
    [[nodiscard]] bool isRecipientSelected(const Json& recipient) const;
    // Picks or drops the recipient; one without a key is never picked.
    void toggleRecipient(const Json& recipient);
    QCoro::Task<void> approveSelectedRecipients();
    // Approves every recipient: above 20 after the summary and a confirmation, else at once
    // with the hash of a silent summary. A failed summary sends nothing.
    QCoro::Task<void> approveAllRecipients();

    // Decision drafts: approves with the channel the user picked in the draft's ambiguity check
    // (left out when empty).
    QCoro::Task<void> approveDecisionDraft(std::optional<QString> chosenChannel);
    // Asks the service to compose the draft of action `actionId` for `channel`; saves a contact
    // detail the draft's recipient lacks. The compose raises the service's failure; the save
    // completes with nothing once saved, else with the failure's text: the server's own words
    // for a failure of the client, else empty. Closing the page aborts them and they end
    // quietly (the save with nothing).
    QCoro::Task<void> composeDecisionDraft(QString actionId, QString channel);
    QCoro::Task<std::optional<QString>> updateDraftRecipient(QString contactId,
                                                             std::optional<QString> email,
                                                             std::optional<QString> phone,
                                                             std::optional<QString> adoptedFrom);

    // The bottom composer.
    void handleComposerSend(const QString& text);
    void handleComposerModeChanged(ComposerMode mode);
    // Without guidance, or with a blank one, the assistant drafts afresh.
    QCoro::Task<void> regenerateDraft(std::optional<QString> guidance);

    // Fills the e-mail editor from the record's "draftReplyText" the first time, and again
    // whenever it is found empty while a draft exists. Called before the e-mail content is
    // built.
    void seedEmailReply();

Q_SIGNALS:
    void changed();
    void toastRequested(const PendingActionDetailController::Toast& toast);

private:
    void syncDraftEditController();
    void toast(QString title, QString message, ToastVariant variant);
    void setProcessing(bool processing);
    // One decision: nothing while another runs, busy meanwhile. On success `doneTitle` is shown
    // with the message the call returns and the action is loaded again; a failure goes to
    // `failed` while the controller still exists.
    QCoro::Task<void> decide(std::function<QCoro::Task<QString>()> call, QString doneTitle,
                             ToastVariant doneVariant,
                             std::function<void(std::exception_ptr)> failed);
    // The failure of a call shown as `title` with the service's message, else "Please try again."
    void serverFailureToast(const QString& title, std::exception_ptr error);

    QString m_id;
    Environment m_env;
    bool m_isLoading = true;
    std::optional<QString> m_error;
    std::optional<Json> m_record;
    bool m_isProcessing = false;
    bool m_isDownloading = false;
    bool m_isRegenerating = false;
    AiStatusRowState m_aiStatus = AiStatusRowState::idle;
    ComposerMode m_composerMode = ComposerMode::youPlusAiRefine;
    QCoro::Task<void> doApproveAllRecipients(std::optional<QString> hash, bool skipConfirm);

    std::optional<QString> m_syncedDraftText;
    QStringList m_selectedRecipients;
    bool m_emailReplySeeded = false;
    ContactService m_contacts;
    // Set by the destructor before it aborts the requests still running.
    bool m_closing = false;
    PendingRequest m_load;
    RequestScope m_draftCalls;
    TextController m_rejectReason;
    TextController m_composerText;
    TextController m_draftEdit;
    TextController m_emailReply;
};

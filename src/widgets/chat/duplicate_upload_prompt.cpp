#include "widgets/chat/duplicate_upload_prompt.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/attachment_staging_controller.h"
#include "state/duplicate_upload_resolver.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/external_link_policy.h"
#include "widgets/chat/duplicate_upload_card.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

namespace {

// Opens the stored copy in the artifact panel; a failure is told while the sheet is still up.
QCoro::Task<void> openInPanel(QPointer<QWidget> context, QPointer<ArtifactPanelController> panel,
                              ExistingDocumentMatch match)
{
    QString failure;
    try {
        // The stored copy's id is what the panel shows and what cards light up for. Named, not
        // a temporary inside the co_await: the compiler destroys such temporaries twice.
        ArtifactOpenOptions options;
        options.backendArtifactId = match.id();
        co_await panel->openFromUrl(match.fetchUrl(), match.fileName(), std::nullopt,
                                    std::move(options));
        co_return;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (context) {
        showError(context, QStringLiteral("I couldn't open that"), failure);
    }
}

// Opens the stored copy: in the artifact panel when there is one, else in the system's viewer
// (the address comes from the service and is checked all the same).
void openExisting(QWidget* context, ArtifactPanelController* panel,
                  const ExistingDocumentMatch& match)
{
    if (panel) {
        AsyncErrors::detach(openInPanel(context, panel, match));
        return;
    }
    if (!ExternalLinkPolicy::checkAndLog(match.fetchUrl(), QStringLiteral("DuplicateUploadCard")) ||
        !QDesktopServices::openUrl(QUrl(match.fetchUrl()))) {
        if (context) {
            showError(context, QStringLiteral("I couldn't open that"),
                      QStringLiteral("The document could not be opened."));
        }
    }
}

} // namespace

QCoro::Task<void> showDuplicateUploadPrompt(QWidget* context, Attachment attachment,
                                            AttachmentStagingController* staging)
{
    co_await showDuplicateUploadPrompt(context, std::move(attachment), staging, nullptr);
}

QCoro::Task<void> showDuplicateUploadPrompt(QWidget* context, Attachment attachment,
                                            AttachmentStagingController* staging,
                                            ArtifactPanelController* panel)
{
    if (!context || !attachment.duplicateOf() || !attachment.duplicateOf()->isValid()) {
        co_return;
    }
    const ExistingDocumentMatch match = *attachment.duplicateOf();
    QPointer<AttachmentStagingController> controller(staging);
    QPointer<ArtifactPanelController> openIn(panel);
    auto* card = new DuplicateUploadCard(
        match, [match, openIn](QWidget* where) { openExisting(where, openIn.data(), match); },
        [attachment, controller](DuplicateResolutionChoice choice) -> QCoro::Task<void> {
            co_await DuplicateUploadResolver::resolve(attachment, choice, controller.data());
        });
    QObject::connect(card, &DuplicateUploadCard::closeRequested, card, [card] {
        if (ElegantRoute* route = ElegantRoute::of(card)) {
            route->pop();
        }
    });
    co_await showElegantSheetValue(context, card);
}

#include "widgets/chat/duplicate_upload_prompt.h"

#include "services/duplicate_upload_resolver.h"
#include "state/attachment_staging_controller.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/toasts.h"
#include "utils/external_link_policy.h"
#include "widgets/chat/duplicate_upload_card.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

namespace {

// Opens the stored copy. The artifact panel cannot open documents by address yet, so the copy
// opens in the system's viewer; the address comes from the service and is checked all the same.
void openExisting(QWidget* context, const ExistingDocumentMatch& match)
{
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
    if (!context || !attachment.duplicateOf() || !attachment.duplicateOf()->isValid()) {
        co_return;
    }
    const ExistingDocumentMatch match = *attachment.duplicateOf();
    QPointer<AttachmentStagingController> controller(staging);
    auto* card = new DuplicateUploadCard(
        match, [match](QWidget* where) { openExisting(where, match); },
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

#pragma once

#include "models/attachment.h"

#include <QString>

#include <qcorotask.h>

class AttachmentStagingController;

// What the user makes of a staged file that the service already stores.
enum class DuplicateResolutionChoice {
    // "Use the one I have": refer to the stored copy.
    useExisting,
    // "Add it separately": the service makes a copy of the stored document.
    addSeparately,
    // "Read it again": the service reads the stored document again (offered when its first
    // reading failed).
    readAgain,
};

// "DuplicateResolutionChoice.useExisting".
[[nodiscard]] QString enumText(DuplicateResolutionChoice value);
// The label the duplicate card shows.
[[nodiscard]] QString choiceLabel(DuplicateResolutionChoice value);

// Resolves a duplicate against its stored copy and marks the staged record uploaded.
class DuplicateUploadResolver final {
public:
    DuplicateUploadResolver() = delete;

    // useExisting: the stored copy's id, address and name, no request. addSeparately: POST
    // "/documents/<id>/clone" and the reply's data "id", "url", "fileName", each falling back to
    // the stored copy's. readAgain: POST "/documents/<id>/reprocess", then as useExisting. In
    // each case the staged record (by `attachment`'s id) becomes status Success, progress 100.
    // A failed request throws (DioException, or RepositoryException for a reply whose data is
    // not an object) and leaves the staged record unchanged. An attachment without a stored
    // copy is left alone.
    [[nodiscard]] static QCoro::Task<void> resolve(Attachment attachment,
                                                   DuplicateResolutionChoice choice,
                                                   AttachmentStagingController* staging);
};

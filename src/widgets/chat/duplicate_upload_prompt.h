#pragma once

#include "models/attachment.h"

#include <qcorotask.h>

class ArtifactPanelController;
class AttachmentStagingController;
class QWidget;

// When `attachment` is a duplicate of a stored document (its match has an id and a fetch
// address), asks in a modal sheet what to do with it and resolves the staged record in
// `staging` (DuplicateUploadResolver); completes when the sheet has closed. Otherwise shows
// nothing and completes at once, leaving the record as it is.
// The stored copy's row opens it in the system's viewer (web addresses only).
QCoro::Task<void> showDuplicateUploadPrompt(QWidget* context, Attachment attachment,
                                            AttachmentStagingController* staging);
// As above; the stored copy's row opens it in `panel` (the system's viewer when null). A
// failure to open shows "I couldn't open that" with the failure's text.
QCoro::Task<void> showDuplicateUploadPrompt(QWidget* context, Attachment attachment,
                                            AttachmentStagingController* staging,
                                            ArtifactPanelController* panel);

#pragma once

#include "models/attachment.h"

#include <qcorotask.h>

class AttachmentStagingController;
class QWidget;

// When `attachment` is a duplicate of a stored document (its match has an id and a fetch
// address), asks in a modal sheet what to do with it and resolves the staged record in
// `staging` (DuplicateUploadResolver); completes when the sheet has closed. Otherwise shows
// nothing and completes at once, leaving the record as it is.
QCoro::Task<void> showDuplicateUploadPrompt(QWidget* context, Attachment attachment,
                                            AttachmentStagingController* staging);

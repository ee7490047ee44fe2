#include "state/attachment_staging_controller.h"

AttachmentStagingController::AttachmentStagingController(QObject* parent) : QObject(parent) {}

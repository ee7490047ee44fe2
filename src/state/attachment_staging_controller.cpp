#include "state/attachment_staging_controller.h"

#include <algorithm>

AttachmentStagingController::AttachmentStagingController(QObject* parent)
    : QObject(parent)
    , m_upload(FileUploadService::upload())
{
}

void AttachmentStagingController::add(const Attachment& attachment)
{
    m_attachments.append(attachment);
    Q_EMIT changed();
}

void AttachmentStagingController::update(const QString& id, const Attachment& attachment)
{
    for (Attachment& staged : m_attachments) {
        if (staged.id() == id) {
            staged = attachment;
            Q_EMIT changed();
            return;
        }
    }
}

void AttachmentStagingController::remove(const QString& id)
{
    const qsizetype removed =
        m_attachments.removeIf([&](const Attachment& staged) { return staged.id() == id; });
    if (removed > 0) {
        Q_EMIT changed();
    }
}

void AttachmentStagingController::clear()
{
    if (m_attachments.isEmpty()) {
        return;
    }
    m_attachments.clear();
    Q_EMIT changed();
}

bool AttachmentStagingController::hasActiveUploads() const
{
    return std::any_of(m_attachments.begin(), m_attachments.end(), [](const Attachment& staged) {
        const UploadStatus status = staged.uploadStatus();
        return status == UploadStatus::Pending || status == UploadStatus::Uploading ||
               status == UploadStatus::Duplicate;
    });
}

#pragma once

#include "models/attachment.h"
#include "services/rest/chat/file_upload_service.h"

#include <QList>
#include <QObject>
#include <QString>

// The attachments staged for the next chat turn, in the order they were added. Records are
// identified by id and never changed in place: update() replaces one. UI thread only.
class AttachmentStagingController final : public QObject {
    Q_OBJECT
public:
    explicit AttachmentStagingController(QObject* parent = nullptr);

    // A copy taken now.
    [[nodiscard]] QList<Attachment> attachments() const { return m_attachments; }
    void add(const Attachment& attachment);
    // Replaces the first record with `id`; without one nothing happens and nobody hears of it.
    void update(const QString& id, const Attachment& attachment);
    // Removes every record with `id`; notifies only when one went.
    void remove(const QString& id);
    // Notifies only when something was staged.
    void clear();
    // A record pending, uploading or awaiting a duplicate decision.
    [[nodiscard]] bool hasActiveUploads() const;

    // How the composers staging here send a file: the API host's upload unless replaced.
    [[nodiscard]] const FileUploadService::Upload& upload() const { return m_upload; }
    void setUpload(FileUploadService::Upload upload) { m_upload = std::move(upload); }

Q_SIGNALS:
    void changed();

private:
    QList<Attachment> m_attachments;
    FileUploadService::Upload m_upload;
};

#pragma once

#include "models/existing_document_match.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The kind of file; the wire text is the value name ("IMAGE", ...).
enum class AttachmentFileType {
    Image,
    Video,
    Document,
    Audio,
};

// The upload state of a staged file. Client only, never read or written as JSON.
enum class UploadStatus {
    // Staged, upload not started.
    Pending,
    // Upload running; uploadProgress moves from 0 to 100.
    Uploading,
    // Uploaded: id and url are the service's.
    Success,
    // Upload failed; errorMessage says why.
    Error,
    // The service already holds the same file (duplicateOf); the user chooses what to do.
    Duplicate,
};

[[nodiscard]] QString wireText(AttachmentFileType value);
// The value whose name equals the text ignoring case; absent or unknown text gives Document.
[[nodiscard]] AttachmentFileType attachmentFileTypeFromJson(const std::optional<QString>& text);
// Image, Video or Audio by the case-sensitive prefix "image/", "video/" or "audio/"; else
// Document.
[[nodiscard]] AttachmentFileType attachmentFileTypeFromMimeType(const QString& mimeType);
// "AttachmentFileType.IMAGE".
[[nodiscard]] QString enumText(AttachmentFileType value);
// "UploadStatus.pending".
[[nodiscard]] QString enumText(UploadStatus value);

// A file added to a chat turn, or carried by a message or task. The first six fields travel in
// JSON; the rest exist only while the client stages and uploads the file.
class Attachment final {
public:
    struct Fields {
        // The service's id once uploaded; a local id (generateId) before.
        QString id = {};
        // Where the uploaded file is fetched.
        std::optional<QString> url = {};
        QString fileName = {};
        AttachmentFileType fileType = AttachmentFileType::Document;
        QString mimeType = QStringLiteral("application/octet-stream");
        // Bytes.
        qint64 size = 0;
        // The picked file on disk.
        std::optional<QString> localPath = {};
        UploadStatus uploadStatus = UploadStatus::Success;
        // Percent, 0 to 100.
        int uploadProgress = 100;
        std::optional<QString> errorMessage = {};
        std::optional<ExistingDocumentMatch> duplicateOf = {};
    };

    // For copyWith: a field left absent keeps its old value, so a copy cannot clear url,
    // errorMessage or duplicateOf.
    struct Changes {
        std::optional<ExistingDocumentMatch> duplicateOf = {};
        std::optional<QString> errorMessage = {};
        std::optional<QString> fileName = {};
        std::optional<QString> id = {};
        std::optional<QString> localPath = {};
        std::optional<QString> mimeType = {};
        std::optional<qint64> size = {};
        std::optional<int> uploadProgress = {};
        std::optional<UploadStatus> uploadStatus = {};
        std::optional<QString> url = {};
    };

    explicit Attachment(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "fileName" falls back to "name", "mimeType" to "contentType" when absent; "size" must be a
    // JSON integer. The result is uploaded: status Success, progress 100.
    [[nodiscard]] static Attachment fromJson(const nlohmann::ordered_json& json);
    // "id", "url" (null when absent), "fileName", "fileType", "mimeType", "size".
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // A staged file: file type from the MIME type, status Pending, progress 0, no url.
    [[nodiscard]] static Attachment fromLocalFile(const QString& fileName, const QString& id,
                                                  const QString& localPath, const QString& mimeType,
                                                  qint64 size);
    // prefix + "-" + epoch milliseconds + "-" + a sub-millisecond part + "-" + a sequence number
    // of the process, so two ids made in one millisecond differ.
    [[nodiscard]] static QString generateId(const QString& prefix);

    [[nodiscard]] Attachment copyWith(const Changes& changes) const;

    // "512 B", "1.5 KB", "5120.0 MB" (no larger unit).
    [[nodiscard]] QString formattedSize() const;
    // The file name after its last point, lower-cased; empty without a point.
    [[nodiscard]] QString extension() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const std::optional<QString>& url() const { return m_f.url; }
    [[nodiscard]] const QString& fileName() const { return m_f.fileName; }
    [[nodiscard]] AttachmentFileType fileType() const { return m_f.fileType; }
    [[nodiscard]] const QString& mimeType() const { return m_f.mimeType; }
    [[nodiscard]] qint64 size() const { return m_f.size; }
    [[nodiscard]] const std::optional<QString>& localPath() const { return m_f.localPath; }
    [[nodiscard]] UploadStatus uploadStatus() const { return m_f.uploadStatus; }
    [[nodiscard]] int uploadProgress() const { return m_f.uploadProgress; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_f.errorMessage; }
    [[nodiscard]] const std::optional<ExistingDocumentMatch>& duplicateOf() const
    {
        return m_f.duplicateOf;
    }

private:
    Fields m_f;
};

#pragma once

#include "models/json_object.h"
#include "models/uploaded_by.h"
#include "utils/timestamp.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The processing state of a document. Read by upper-casing the text; anything else, absent
// included, is queued.
enum class DocumentStatus { queued, processing, ready, failed };

[[nodiscard]] DocumentStatus documentStatusFromString(const std::optional<QString>& text);

// One file the user gave the assistant to read (an upload or a linked file). Immutable; copies
// share the metadata and analysis objects.
class Document final {
public:
    struct Fields {
        QString id = {};
        // The processing job.
        QString jobId = {};
        QString fileName = {};
        QString fileType = {};
        std::optional<QString> documentUrl = {};
        std::optional<QString> description = {};
        std::optional<QString> summary = {};
        QStringList tags = {};
        // "recipeFileId", "specFileId", "manuscript" and the like.
        std::optional<JsonObject> metadata = {};
        std::optional<QString> mimeType = {};
        // Bytes.
        std::optional<qint64> size = {};
        std::optional<Timestamp> updatedAt = {};
        std::optional<UploadedBy> uploadedBy = {};
        // Rows and columns of a tabular file.
        std::optional<qint64> totalEntries = {};
        std::optional<qint64> totalColumns = {};
        DocumentStatus status = DocumentStatus::queued;
        // Why processing failed.
        std::optional<QString> error = {};
        Timestamp createdAt = Timestamp::now();
        std::optional<Timestamp> completedAt = {};
        std::optional<Timestamp> lastAccessedAt = {};
        std::optional<JsonObject> analysis = {};
        // The file can be saved back to where it came from.
        bool canSave = false;
        // Hash of the stored content, to notice changes made elsewhere.
        std::optional<QString> contentHash = {};
    };

    explicit Document(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Strict: a present value of another type fails the reading, and so does a "createdAt" that
    // is absent or does not parse. "id" falls back to "documentId", "documentUrl" to "url".
    [[nodiscard]] static Document fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& jobId() const { return m_f.jobId; }
    [[nodiscard]] const QString& fileName() const { return m_f.fileName; }
    [[nodiscard]] const QString& fileType() const { return m_f.fileType; }
    [[nodiscard]] const std::optional<QString>& documentUrl() const { return m_f.documentUrl; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_f.description; }
    [[nodiscard]] const std::optional<QString>& summary() const { return m_f.summary; }
    [[nodiscard]] const QStringList& tags() const { return m_f.tags; }
    [[nodiscard]] const std::optional<JsonObject>& metadata() const { return m_f.metadata; }
    [[nodiscard]] const std::optional<QString>& mimeType() const { return m_f.mimeType; }
    [[nodiscard]] const std::optional<qint64>& size() const { return m_f.size; }
    [[nodiscard]] const std::optional<Timestamp>& updatedAt() const { return m_f.updatedAt; }
    [[nodiscard]] const std::optional<UploadedBy>& uploadedBy() const { return m_f.uploadedBy; }
    [[nodiscard]] const std::optional<qint64>& totalEntries() const { return m_f.totalEntries; }
    [[nodiscard]] const std::optional<qint64>& totalColumns() const { return m_f.totalColumns; }
    [[nodiscard]] DocumentStatus status() const { return m_f.status; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_f.error; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const std::optional<Timestamp>& completedAt() const { return m_f.completedAt; }
    [[nodiscard]] const std::optional<Timestamp>& lastAccessedAt() const
    {
        return m_f.lastAccessedAt;
    }
    [[nodiscard]] const std::optional<JsonObject>& analysis() const { return m_f.analysis; }
    [[nodiscard]] bool canSave() const { return m_f.canSave; }
    [[nodiscard]] const std::optional<QString>& contentHash() const { return m_f.contentHash; }

    // The document's age against now (Clock), in whole units: "3d ago" from one day, "5h ago"
    // from one hour, "Just now" under a minute (or in the future), else "12m ago".
    [[nodiscard]] QString formattedCreatedAt() const;
    // "Unknown size" without a size; else kilobytes, megabytes or gigabytes with one decimal
    // ("0.5 KB", "1024.0 KB", "1.0 MB").
    [[nodiscard]] QString formattedSize() const;
    // A non-empty description, cut to 100 characters and "..." when longer; else the summary;
    // else "No description available".
    [[nodiscard]] QString descriptionPreview() const;

private:
    Fields m_f;
};

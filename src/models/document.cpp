#include "models/document.h"

#include "utils/clock.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

DocumentStatus documentStatusFromString(const std::optional<QString>& text)
{
    const QString upper = text.value_or(QString()).toUpper();
    if (upper == u"PROCESSING") {
        return DocumentStatus::processing;
    }
    if (upper == u"READY") {
        return DocumentStatus::ready;
    }
    if (upper == u"FAILED") {
        return DocumentStatus::failed;
    }
    return DocumentStatus::queued;
}

Document Document::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    const std::optional<Timestamp> createdAt = strictTime(json, "createdAt");
    if (!createdAt) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("createdAt"),
                            QStringLiteral("expected a date-time, found nothing"));
    }
    return Document({
        .id = find(json, "id") ? strictText(json, "id") : strictText(json, "documentId"),
        .jobId = strictText(json, "jobId"),
        .fileName = strictText(json, "fileName"),
        .fileType = strictText(json, "fileType"),
        .documentUrl = find(json, "documentUrl") ? optionalText(json, "documentUrl")
                                                 : optionalText(json, "url"),
        .description = optionalText(json, "description"),
        .summary = optionalText(json, "summary"),
        .tags = textList(json, "tags"),
        .metadata = JsonObject::strictCopyOf(json, "metadata"),
        .mimeType = optionalText(json, "mimeType"),
        .size = optionalInt(json, "size"),
        .updatedAt = strictTime(json, "updatedAt"),
        .uploadedBy = object<UploadedBy>(json, "uploadedBy"),
        .totalEntries = optionalInt(json, "totalEntries"),
        .totalColumns = optionalInt(json, "totalColumns"),
        .status = documentStatusFromString(optionalText(json, "status")),
        .error = optionalText(json, "error"),
        .createdAt = *createdAt,
        .completedAt = strictTime(json, "completedAt"),
        .lastAccessedAt = strictTime(json, "lastAccessedAt"),
        .analysis = JsonObject::strictCopyOf(json, "analysis"),
        .canSave = trueOnlyFlag(json, "canSave"),
        .contentHash = optionalText(json, "contentHash"),
    });
}

QString Document::formattedCreatedAt() const
{
    const qint64 seconds = (Clock::nowMicros() - m_f.createdAt.toMicrosSinceEpoch()) / 1000000;
    if (seconds >= 86400) {
        return QString::number(seconds / 86400) + QStringLiteral("d ago");
    }
    if (seconds >= 3600) {
        return QString::number(seconds / 3600) + QStringLiteral("h ago");
    }
    if (seconds < 60) {
        return QStringLiteral("Just now");
    }
    return QString::number(seconds / 60) + QStringLiteral("m ago");
}

QString Document::formattedSize() const
{
    if (!m_f.size) {
        return QStringLiteral("Unknown size");
    }
    double amount = double(*m_f.size) / 1024;
    if (amount < 1024) {
        return QString::number(amount, 'f', 1) + QStringLiteral(" KB");
    }
    amount /= 1024;
    if (amount < 1024) {
        return QString::number(amount, 'f', 1) + QStringLiteral(" MB");
    }
    return QString::number(amount / 1024, 'f', 1) + QStringLiteral(" GB");
}

QString Document::descriptionPreview() const
{
    if (m_f.description && !m_f.description->isEmpty()) {
        if (m_f.description->size() > 100) {
            return m_f.description->left(100) + QStringLiteral("...");
        }
        return *m_f.description;
    }
    return m_f.summary.value_or(QStringLiteral("No description available"));
}

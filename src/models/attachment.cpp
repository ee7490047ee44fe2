#include "models/attachment.h"

#include "utils/clock.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <atomic>

namespace {

constexpr std::pair<AttachmentFileType, const char*> kFileTypeNames[] = {
    {AttachmentFileType::Image, "IMAGE"},
    {AttachmentFileType::Video, "VIDEO"},
    {AttachmentFileType::Document, "DOCUMENT"},
    {AttachmentFileType::Audio, "AUDIO"},
};

constexpr const char* kUploadStatusNames[] = {"pending", "uploading", "success", "error",
                                              "duplicate"};

// The value under primary, or under fallback when primary is absent or null.
const char* keyOrFallback(const JsonRead::Json& json, const char* primary, const char* fallback)
{
    return JsonRead::find(json, primary) ? primary : fallback;
}

} // namespace

QString wireText(AttachmentFileType value)
{
    for (const auto& [entry, name] : kFileTypeNames) {
        if (entry == value) {
            return QString::fromLatin1(name);
        }
    }
    return QStringLiteral("DOCUMENT");
}

AttachmentFileType attachmentFileTypeFromJson(const std::optional<QString>& text)
{
    if (text) {
        for (const auto& [entry, name] : kFileTypeNames) {
            if (text->compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                return entry;
            }
        }
    }
    return AttachmentFileType::Document;
}

AttachmentFileType attachmentFileTypeFromMimeType(const QString& mimeType)
{
    if (mimeType.startsWith(u"image/")) {
        return AttachmentFileType::Image;
    }
    if (mimeType.startsWith(u"video/")) {
        return AttachmentFileType::Video;
    }
    if (mimeType.startsWith(u"audio/")) {
        return AttachmentFileType::Audio;
    }
    return AttachmentFileType::Document;
}

QString enumText(AttachmentFileType value)
{
    return QStringLiteral("AttachmentFileType.") + wireText(value);
}

QString enumText(UploadStatus value)
{
    const auto index = static_cast<std::size_t>(value);
    const char* name = index < std::size(kUploadStatusNames) ? kUploadStatusNames[index] : "?";
    return QStringLiteral("UploadStatus.") + QLatin1String(name);
}

Attachment Attachment::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return Attachment({
        .id = strictText(json, "id"),
        .url = optionalText(json, "url"),
        .fileName = strictText(json, keyOrFallback(json, "fileName", "name")),
        .fileType = attachmentFileTypeFromJson(optionalText(json, "fileType")),
        .mimeType = strictText(json, keyOrFallback(json, "mimeType", "contentType"),
                               QStringLiteral("application/octet-stream")),
        .size = strictInt(json, "size"),
    });
}

nlohmann::ordered_json Attachment::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["url"] = JsonWrite::text(m_f.url);
    json["fileName"] = JsonWrite::text(m_f.fileName);
    json["fileType"] = JsonWrite::text(wireText(m_f.fileType));
    json["mimeType"] = JsonWrite::text(m_f.mimeType);
    json["size"] = m_f.size;
    return json;
}

Attachment Attachment::fromLocalFile(const QString& fileName, const QString& id,
                                     const QString& localPath, const QString& mimeType, qint64 size)
{
    return Attachment({
        .id = id,
        .fileName = fileName,
        .fileType = attachmentFileTypeFromMimeType(mimeType),
        .mimeType = mimeType,
        .size = size,
        .localPath = localPath,
        .uploadStatus = UploadStatus::Pending,
        .uploadProgress = 0,
    });
}

QString Attachment::generateId(const QString& prefix)
{
    static std::atomic<quint64> sequence{0};
    const qint64 millis = Clock::nowMillis();
    const qint64 subMillis = (Clock::nowMicros() % 1000) * 1000;
    return prefix + u'-' + QString::number(millis) + u'-' + QString::number(subMillis) + u'-' +
           QString::number(++sequence);
}

Attachment Attachment::copyWith(const Changes& changes) const
{
    Fields f = m_f;
    if (changes.duplicateOf) {
        f.duplicateOf = changes.duplicateOf;
    }
    if (changes.errorMessage) {
        f.errorMessage = changes.errorMessage;
    }
    f.fileName = changes.fileName.value_or(f.fileName);
    f.id = changes.id.value_or(f.id);
    if (changes.localPath) {
        f.localPath = changes.localPath;
    }
    f.mimeType = changes.mimeType.value_or(f.mimeType);
    f.size = changes.size.value_or(f.size);
    f.uploadProgress = changes.uploadProgress.value_or(f.uploadProgress);
    f.uploadStatus = changes.uploadStatus.value_or(f.uploadStatus);
    if (changes.url) {
        f.url = changes.url;
    }
    return Attachment(std::move(f));
}

QString Attachment::formattedSize() const
{
    constexpr qint64 kKilo = 1024;
    constexpr qint64 kMega = 1024 * 1024;
    if (m_f.size < kKilo) {
        return QString::number(m_f.size) + QStringLiteral(" B");
    }
    if (m_f.size < kMega) {
        return QString::number(static_cast<double>(m_f.size) / kKilo, 'f', 1) +
               QStringLiteral(" KB");
    }
    return QString::number(static_cast<double>(m_f.size) / kMega, 'f', 1) + QStringLiteral(" MB");
}

QString Attachment::extension() const
{
    const qsizetype point = m_f.fileName.lastIndexOf(u'.');
    return point < 0 ? QString() : m_f.fileName.mid(point + 1).toLower();
}

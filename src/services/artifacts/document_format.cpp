#include "services/artifacts/document_format.h"

namespace {

struct DocumentFormatRow {
    const char* kind;
    const char* extension;
    const char* mimeType;
};

const std::array<DocumentFormatRow, 11>& documentFormatRows()
{
    static const std::array<DocumentFormatRow, 11> rows{{
        {"markdown", "md", "text/markdown"},
        {"csv", "csv", "text/csv"},
        {"xlsx", "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"image", "png", "image/png"},
        {"video", "mp4", "video/mp4"},
        {"audio", "mp3", "audio/mpeg"},
        {"pdf", "pdf", "application/pdf"},
        {"docx", "docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"pptx", "pptx",
         "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"deck", "sorel.html", "text/html"},
        {"magazine", "magazine.html", "text/html"},
    }};
    return rows;
}

const DocumentFormatRow& documentFormatRow(DocumentFormat format)
{
    return documentFormatRows().at(static_cast<size_t>(format));
}

} // namespace

const std::array<DocumentFormat, 11>& allDocumentFormats()
{
    static const std::array<DocumentFormat, 11> all{
        DocumentFormat::markdown, DocumentFormat::csv,     DocumentFormat::xlsx,
        DocumentFormat::image,    DocumentFormat::video,   DocumentFormat::audio,
        DocumentFormat::pdf,      DocumentFormat::docx,    DocumentFormat::pptx,
        DocumentFormat::deck,     DocumentFormat::magazine};
    return all;
}

QString wireKind(DocumentFormat format)
{
    return QLatin1String(documentFormatRow(format).kind);
}

QString fileExtension(DocumentFormat format)
{
    return QLatin1String(documentFormatRow(format).extension);
}

QString mimeType(DocumentFormat format)
{
    return QLatin1String(documentFormatRow(format).mimeType);
}

bool isMedia(DocumentFormat format)
{
    return static_cast<int>(format) >= static_cast<int>(DocumentFormat::image);
}

AttachmentFileType attachmentFileType(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::image:
        return AttachmentFileType::Image;
    case DocumentFormat::video:
        return AttachmentFileType::Video;
    case DocumentFormat::audio:
        return AttachmentFileType::Audio;
    default:
        return AttachmentFileType::Document;
    }
}

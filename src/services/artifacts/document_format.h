#pragma once

#include "models/attachment.h"

#include <QString>

#include <array>

// The format of a document shown in the artifact panel. The order is fixed: tables elsewhere
// are indexed by it.
enum class DocumentFormat {
    markdown,
    csv,
    xlsx,
    image,
    video,
    audio,
    pdf,
    docx,
    pptx,
    deck,
    magazine
};

// Every format, in the enumeration's order.
[[nodiscard]] const std::array<DocumentFormat, 11>& allDocumentFormats();

// The wire kind: the value's name ("markdown", "xlsx", …).
[[nodiscard]] QString wireKind(DocumentFormat format);
// The extension of file names in this format, without a leading dot ("md", "sorel.html", …).
[[nodiscard]] QString fileExtension(DocumentFormat format);
// The MIME type of a save to the source and of an upload ("text/markdown", …).
[[nodiscard]] QString mimeType(DocumentFormat format);
// True for image and every later format: such documents are shown from their address by a
// viewer, never fetched into a buffer.
[[nodiscard]] bool isMedia(DocumentFormat format);
// The kind of attachment an upload of this format is: image, video, audio, else document.
[[nodiscard]] AttachmentFileType attachmentFileType(DocumentFormat format);

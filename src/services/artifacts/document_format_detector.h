#pragma once

#include "services/artifacts/document_format.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Finds the format of a document from its name or address, its MIME type or its first bytes.
// Pure; never fails.
class DocumentFormatDetector final {
public:
    // fromPath of the text; when that gives nothing and bytes are given, fromBytes of them.
    [[nodiscard]] static std::optional<DocumentFormat>
    detect(const QString& pathOrUrl, const std::optional<QByteArray>& bytes = std::nullopt);
    // By content: "%PDF" a PDF, a ZIP archive a workbook, text with at least two commas per
    // line (over the first 1,024 bytes) CSV, any other text markdown; no bytes give nothing.
    [[nodiscard]] static std::optional<DocumentFormat> fromBytes(const QByteArray& bytes);
    // By MIME type (parameters and case ignored): the MIME types of the formats, and any
    // "image/", "video/" or "audio/" type; "text/html" (a deck or a magazine) and anything
    // else give nothing.
    [[nodiscard]] static std::optional<DocumentFormat> fromMimeType(const QString& mimeType);
    // By the extension of a path or URL text (query and fragment cut; ".sorel.html" a deck,
    // ".magazine.html" a magazine).
    [[nodiscard]] static std::optional<DocumentFormat> fromPath(const QString& path);
    // The path's extension, else the query's "format", else its "ext", else PDF for a signed,
    // expiring link whose last path segment is "pdf"; nothing for a text that does not parse.
    [[nodiscard]] static std::optional<DocumentFormat> fromUrl(const QString& url);

    // The format a kind text names: "markdown", "csv", "xlsx", "image", "video", "audio",
    // "pdf", "docx", "pptx", "deck" or "magazine"; none for any other text.
    [[nodiscard]] static std::optional<DocumentFormat> fromKind(const QString& kind);

    // The code point of the icon-font glyph for a kind text, compared in lower case: the CSV
    // table, the spreadsheet, the image, video, audio, deck and magazine glyphs, one document
    // glyph for "docx", "pptx", "pdf", "markdown", "md" and "txt", else the generic file glyph.
    [[nodiscard]] static char16_t iconForKind(const QString& kind);

    DocumentFormatDetector() = delete;

private:
    [[nodiscard]] static std::optional<DocumentFormat> formatForExtension(const QString& extension);
};

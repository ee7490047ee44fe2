#pragma once

#include "services/artifact_panel/document_format.h"

#include <QString>

#include <optional>

// Finds the format of a document from its name or address. Pure; never fails.
class DocumentFormatDetector final {
public:
    // By the extension of a path or URL text (query and fragment cut; ".sorel.html" a deck,
    // ".magazine.html" a magazine).
    [[nodiscard]] static std::optional<DocumentFormat> fromPath(const QString& path);
    // The path's extension, else the query's "format", else its "ext", else PDF for a signed,
    // expiring link whose last path segment is "pdf"; nothing for a text that does not parse.
    [[nodiscard]] static std::optional<DocumentFormat> fromUrl(const QString& url);

    // The format a kind text names: "markdown", "csv", "xlsx", "image", "video", "audio",
    // "pdf", "docx", "pptx", "deck" or "magazine"; none for any other text.
    [[nodiscard]] static std::optional<DocumentFormat> fromKind(const QString& kind);

    DocumentFormatDetector() = delete;

private:
    [[nodiscard]] static std::optional<DocumentFormat> formatForExtension(const QString& extension);
};

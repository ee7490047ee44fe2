#pragma once

#include <QString>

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

// The wire kind: the value's name ("markdown", "xlsx", …).
[[nodiscard]] QString wireKind(DocumentFormat format);

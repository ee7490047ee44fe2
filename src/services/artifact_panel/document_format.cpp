#include "services/artifact_panel/document_format.h"

#include <array>

QString wireKind(DocumentFormat format)
{
    static const std::array<const char*, 11> names{"markdown", "csv",   "xlsx",    "image",
                                                   "video",    "audio", "pdf",     "docx",
                                                   "pptx",     "deck",  "magazine"};
    return QLatin1String(names.at(static_cast<size_t>(format)));
}

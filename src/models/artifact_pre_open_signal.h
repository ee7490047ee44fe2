#pragma once

#include <QString>

#include <optional>

// An artifact that a tool of the running turn is about to create, so that the artifact panel can
// show it loading. Immutable.
struct ArtifactPreOpenSignal final {
    QString fileName;
    // The format kind ("docx", "image", ...).
    QString kind;
    std::optional<QString> summary;

    friend bool operator==(const ArtifactPreOpenSignal&, const ArtifactPreOpenSignal&) = default;
};

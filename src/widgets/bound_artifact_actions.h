#pragma once

#include <QString>

class ArtifactPanelController;
class BoundArtifact;
class QWidget;

// Open and detach, shared by the chips above the composer and the rows of the bound-documents
// sheet.
class BoundArtifactActions final {
public:
    BoundArtifactActions() = delete;

    // "This document is still processing. Try again in a moment."
    [[nodiscard]] static QString stillProcessingText();

    // Shows the artifact in the panel when it has a download URL; without one it tells the user
    // the document is still processing (an error toast at `context`).
    static void open(QWidget* context, ArtifactPanelController* panel, const BoundArtifact& artifact);
    // Unbinds the artifact from the conversation.
    static void detach(ArtifactPanelController* panel, const QString& conversationId,
                       const QString& artifactId);
};

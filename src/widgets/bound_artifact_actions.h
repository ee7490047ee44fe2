#pragma once

#include "services/artifacts/document_format.h"
#include "state/artifact_panel/artifact_panel_controller.h"

#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <optional>

class BoundArtifact;
class QWidget;

// Open and detach, shared by the chips above the composer and the rows of the bound-documents
// sheet.
class BoundArtifactActions final {
public:
    BoundArtifactActions() = delete;

    // The hover highlight of the chips, the "more" chip, the sheet's rows and their buttons
    // comes and goes in this time.
    static constexpr int kHoverFadeMs = 80;

    // "This document is still processing. Try again in a moment."
    [[nodiscard]] static QString stillProcessingText();

    // Opens the document in the artifact panel, started without waiting (see load()).
    static void open(QWidget* context, ArtifactPanelController* panel,
                     const QString& conversationId, const BoundArtifact& artifact);
    // The panel shows its loading state titled with the file name, then the document: from its
    // download URL (format from the kind, else from the URL), or, without one, from the URL of
    // the library document fetched by the artifact id (format from the kind alone; a document
    // without a URL, or a failed fetch, ends in stillProcessingText()). Any failure ends the
    // loading state with the failure's text. The opening goes on when the chip that started it
    // is gone; it gives way (and touches the panel no more) once a newer load has begun.
    [[nodiscard]] static QCoro::Task<void> load(ArtifactPanelController* panel,
                                                QString conversationId, BoundArtifact artifact);
    // Runs one openFromUrl of a panel already in its loading state; a failure is logged and ends
    // the loading state with its text, unless a load begun after this one owns the panel by then.
    [[nodiscard]] static QCoro::Task<void> openAddress(QPointer<ArtifactPanelController> panel,
                                                       QString url, QString title,
                                                       std::optional<DocumentFormat> hint,
                                                       ArtifactOpenOptions options);
    // Unbinds the artifact from the conversation at once (the controller tells the service).
    static void detach(ArtifactPanelController* panel, const QString& conversationId,
                       const QString& artifactId);
};

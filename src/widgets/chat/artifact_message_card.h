#pragma once

#include "models/bound_artifact.h"
#include "theme/ui/decorated_tap_surface.h"

#include <QPointer>

#include <qcorotask.h>

#include <optional>

class ArtifactPanelController;
class QVariantAnimation;

// The card of one bound artifact under an assistant message: the kind chip, a title (the
// summary, else the prettified file name), a descriptor of the kind ("Spreadsheet · CSV") and an
// open icon, with an accent border while the panel shows the artifact. A click opens it: in the
// panel on an expanded window when its format is known, otherwise in the outside application.
class ArtifactMessageCard final : public DecoratedTapSurface {
    Q_OBJECT
public:
    ArtifactMessageCard(ArtifactPanelController* panel, BoundArtifact artifact,
                        QWidget* parent = nullptr);

    [[nodiscard]] const BoundArtifact& artifact() const { return m_artifact; }
    // The panel shows this artifact.
    [[nodiscard]] bool isHighlighted() const;
    // "Markdown document", "Spreadsheet · CSV", "File", ...
    [[nodiscard]] static QString descriptorFor(const BoundArtifact& artifact);
    // The trimmed summary when not empty, else the prettified file name.
    [[nodiscard]] static QString titleFor(const BoundArtifact& artifact);
    // "q3_board-report.pdf" -> "Q3 Board Report"; a name with nothing left is kept as it is.
    [[nodiscard]] static QString prettifyFileName(const QString& fileName);
    // The descriptor, followed by the temporary-link note for signed pdf, docx and pptx links.
    [[nodiscard]] static QString secondLineFor(const BoundArtifact& artifact);

    // "This file's link timed out."
    [[nodiscard]] static QString linkTimedOutTitle();

private:
    void refreshActive();
    void open();
    [[nodiscard]] static QCoro::Task<void> openCard(QPointer<ArtifactMessageCard> card,
                                                    QPointer<ArtifactPanelController> panel,
                                                    BoundArtifact artifact);
    [[nodiscard]] double hoverProgress() const;

    QPointer<ArtifactPanelController> m_panel;
    BoundArtifact m_artifact;
    bool m_active = false;
    QVariantAnimation* m_hoverAnimation = nullptr;
};

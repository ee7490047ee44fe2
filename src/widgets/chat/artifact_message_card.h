#pragma once

#include "models/bound_artifact.h"
#include "theme/ui/decorated_tap_surface.h"

#include <QPointer>

class ArtifactPanelController;

// The card of one bound artifact under an assistant message: the kind chip, the file name and a
// descriptor of the kind ("Spreadsheet · CSV"), highlighted while the panel shows the artifact.
// A tap opens it in the artifact panel.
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

private:
    QPointer<ArtifactPanelController> m_panel;
    BoundArtifact m_artifact;
};

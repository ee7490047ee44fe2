#pragma once

#include "models/bound_artifact.h"
#include "theme/ui/decorated_tap_surface.h"

#include <QPointer>

class ArtifactDetachButton;
class ArtifactPanelController;
class StyledTextLabel;

// One chip of the bound-document strip: the kind's icon, the file name, "Open" in the accent
// (stronger while hovered) and the detach mark. A tap opens the document in the artifact panel.
class BoundArtifactPreviewCard final : public DecoratedTapSurface {
    Q_OBJECT
public:
    static constexpr double kMaxNameWidth = 180;

    BoundArtifactPreviewCard(ArtifactPanelController* panel, QString conversationId,
                             BoundArtifact artifact, QWidget* parent = nullptr);

    [[nodiscard]] const BoundArtifact& artifact() const { return m_artifact; }
    [[nodiscard]] ArtifactDetachButton* detachButton() const { return m_detach; }
    [[nodiscard]] QString fileNameText() const;

private:
    QPointer<ArtifactPanelController> m_panel;
    QString m_conversationId;
    BoundArtifact m_artifact;
    StyledTextLabel* m_name = nullptr;
    ArtifactDetachButton* m_detach = nullptr;
};

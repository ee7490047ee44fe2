#pragma once

#include "models/bound_artifact.h"
#include "theme/ui/decorated_tap_surface.h"

#include <QPointer>

#include <functional>

class ArtifactDetachButton;
class ArtifactPanelController;
class StyledTextLabel;

// One chip of the bound-document strip: the kind's icon, the file name (at most 180 wide, cut
// with an ellipsis), the accent "Open" pill and the detach mark. A tap on the chip or the pill
// opens the document in the artifact panel; the mark detaches it.
class BoundArtifactPreviewCard final : public DecoratedTapSurface {
    Q_OBJECT
public:
    static constexpr double kMaxNameWidth = 180;

    BoundArtifactPreviewCard(ArtifactPanelController* panel, QString conversationId,
                             BoundArtifact artifact, QWidget* parent = nullptr);

    [[nodiscard]] const BoundArtifact& artifact() const { return m_artifact; }
    [[nodiscard]] ArtifactDetachButton* detachButton() const { return m_detach; }
    [[nodiscard]] QString fileNameText() const;
    // The "Open" pill.
    [[nodiscard]] DecoratedTapSurface* openAffordance() const { return m_open; }

private:
    void openDocument();
    [[nodiscard]] static DecoratedTapSurface* makeOpenAffordance(std::function<void()> onTap);

    QPointer<ArtifactPanelController> m_panel;
    QString m_conversationId;
    BoundArtifact m_artifact;
    StyledTextLabel* m_name = nullptr;
    DecoratedTapSurface* m_open = nullptr;
    ArtifactDetachButton* m_detach = nullptr;
};

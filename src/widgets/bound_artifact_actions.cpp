#include "widgets/bound_artifact_actions.h"

#include "models/bound_artifact.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "theme/ui/toasts.h"
#include "utils/log_categories.h"

QString BoundArtifactActions::stillProcessingText()
{
    return QStringLiteral("This document is still processing. Try again in a moment.");
}

void BoundArtifactActions::open(QWidget* context, ArtifactPanelController* panel,
                                const BoundArtifact& artifact)
{
    if (!panel) {
        return;
    }
    const bool hasUrl = artifact.downloadUrl() && !artifact.downloadUrl()->trimmed().isEmpty();
    if (!hasUrl) {
        qCInfo(lcUi) << "[BoundArtifactChipStrip] no download URL yet for" << artifact.artifactId();
        showError(context, stillProcessingText());
        return;
    }
    panel->open(artifact.artifactId());
}

void BoundArtifactActions::detach(ArtifactPanelController* panel, const QString& conversationId,
                                  const QString& artifactId)
{
    if (panel) {
        panel->unbindFromConversation(conversationId, artifactId);
    }
}

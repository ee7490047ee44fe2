#include "theme/ui/artifact_panel/artifact_panel.h"

ArtifactPanel::ArtifactPanel(QWidget* parent)
    : ShellStandInBox(QStringLiteral("ArtifactPanel"), Surface::card, {}, parent)
{
}

#include "services/artifact_panel/artifact_panel_controller.h"

ArtifactPanelController::ArtifactPanelController(QObject* parent) : QObject(parent) {}

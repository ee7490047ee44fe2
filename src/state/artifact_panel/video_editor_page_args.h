#pragma once

#include <QString>

#include <memory>
#include <optional>

class EditableVideoArtifact;

// The extra of the video editor's route "/documents/video/" + id + "/editor": the panel's
// editable video and where it came from.
struct VideoEditorPageArgs {
    std::shared_ptr<EditableVideoArtifact> video;
    QString title;
    // Absent while the video is not a document of the user's library.
    std::optional<QString> backendArtifactId = {};
    std::optional<QString> conversationId = {};
};

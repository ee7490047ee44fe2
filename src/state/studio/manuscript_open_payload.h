#pragma once

#include "state/artifact_panel/open_artifact.h"

#include <QString>

#include <optional>

// The extra of the route "/documents/manuscript/" + file id + "/editor": what the studio
// workspace is opened with beside the file id. The empty payload carries nothing.
struct ManuscriptOpenPayload {
    // The project the manuscript belongs to.
    std::optional<QString> projectId = {};
    // The document open in the artifact panel when the studio was asked for: the workspace takes
    // it over instead of loading the document again.
    std::optional<OpenArtifact> openArtifact = {};

    [[nodiscard]] bool isEmpty() const { return !projectId && !openArtifact; }
};

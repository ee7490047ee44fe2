#pragma once

#include <QString>

#include <optional>

// The extra of the route "/documents/manuscript/" + file id + "/editor": what the studio
// workspace is opened with beside the file id. The empty payload carries nothing.
struct ManuscriptOpenPayload {
    // The project the manuscript belongs to.
    std::optional<QString> projectId = {};

    [[nodiscard]] bool isEmpty() const { return !projectId; }
};

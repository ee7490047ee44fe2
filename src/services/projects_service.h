#pragma once

#include "models/project.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The client of the user's projects. Keeps no state: whoever needs it holds its own instance.
// Talks to the API host through the shared DioClient.
class ProjectsService final {
public:
    // GET "/projects/" + id (the id percent-encoded); the project read from the reply's "data"
    // object, none when the reply has no such object. A blank id gives none without a request.
    // A failure is logged ("[ProjectsService] getProject(<id>) failed: <error>") and reaches the
    // caller.
    [[nodiscard]] QCoro::Task<std::optional<Project>> getProject(QString projectId) const;
};

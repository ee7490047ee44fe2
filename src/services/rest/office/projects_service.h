#pragma once

#include "models/project.h"
#include "models/project_context.h"
#include "models/project_member.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The client of the user's projects. Keeps no state: whoever needs it holds its own instance.
// Talks to the API host through the shared DioClient; project ids travel as one encoded path
// segment. Every failure is logged ("[ProjectsService] <operation>(<id>) failed: <error>") and
// reaches the caller; absent results and empty lists come only from replies of another shape.
class ProjectsService final {
public:
    // GET "/projects": the projects of "data" (a list, or a page holding it under "items").
    [[nodiscard]] QCoro::Task<QList<Project>> listProjects() const;
    // GET "/projects/" + id (the id percent-encoded); the project read from the reply's "data"
    // object, none when the reply has no such object. A blank id gives none without a request.
    [[nodiscard]] QCoro::Task<std::optional<Project>> getProject(QString projectId) const;
    [[nodiscard]] QCoro::Task<QList<ProjectMember>> listMembers(QString projectId) const;
    [[nodiscard]] QCoro::Task<std::optional<ProjectContext>> getContext(QString projectId) const;
    // PATCH "/projects/" + id with "status" ("active" for unknown).
    [[nodiscard]] QCoro::Task<std::optional<Project>> updateProject(QString projectId,
                                                                    ProjectStatus status) const;
    [[nodiscard]] QCoro::Task<std::optional<Project>> markDone(QString projectId) const;
    [[nodiscard]] QCoro::Task<std::optional<Project>> setAside(QString projectId) const;
    // DELETE "/projects/" + id; the reply is not read.
    [[nodiscard]] QCoro::Task<void> deleteProject(QString projectId) const;
};

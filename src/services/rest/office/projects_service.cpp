#include "services/rest/office/projects_service.h"

#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QString projectsServicePath(const QString& id, const QString& tail = {})
{
    return QStringLiteral("/projects/") + RepositoryConventions::pathSegment(id) + tail;
}

constexpr RestCall::Origin kProjectsService{lcOffice, "ProjectsService"};

QString projectsServiceWire(ProjectStatus status)
{
    switch (status) {
    case ProjectStatus::done:
        return QStringLiteral("done");
    case ProjectStatus::abandoned:
        return QStringLiteral("abandoned");
    case ProjectStatus::active:
    case ProjectStatus::unknown:
        break;
    }
    return QStringLiteral("active");
}

template <class T> QList<T> projectsServiceReadList(const Json& body)
{
    return DomainReply::records<T>(DomainReply::listOrPage(body));
}

} // namespace

QCoro::Task<QList<Project>> ProjectsService::listProjects() const
{
    return RestCall::json(kProjectsService.failed(QStringLiteral("listProjects")),
                          HttpRequest::get(QStringLiteral("/projects")),
                          projectsServiceReadList<Project>);
}

QCoro::Task<std::optional<Project>> ProjectsService::getProject(QString projectId) const
{
    if (projectId.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    auto call = RestCall::json(
        kProjectsService.failed("getProject", projectId),
        [projectId] { return HttpRequest::get(projectsServicePath(projectId)); },
        DomainReply::dataRecord<Project>);
    co_return co_await std::move(call);
}

QCoro::Task<QList<ProjectMember>> ProjectsService::listMembers(QString projectId) const
{
    return RestCall::json(
        kProjectsService.failed("listMembers", projectId),
        [projectId] {
            return HttpRequest::get(projectsServicePath(projectId, QStringLiteral("/members")));
        },
        projectsServiceReadList<ProjectMember>);
}

QCoro::Task<std::optional<ProjectContext>> ProjectsService::getContext(QString projectId) const
{
    return RestCall::json(
        kProjectsService.failed("getContext", projectId),
        [projectId] {
            return HttpRequest::get(projectsServicePath(projectId, QStringLiteral("/context")));
        },
        DomainReply::dataRecord<ProjectContext>);
}

QCoro::Task<std::optional<Project>> ProjectsService::updateProject(QString projectId,
                                                                   ProjectStatus status) const
{
    return RestCall::json(
        kProjectsService.failed("updateProject", projectId),
        [projectId, status] {
            Json body = Json::object();
            body["status"] = JsonWrite::text(projectsServiceWire(status));
            return HttpRequest::patch(projectsServicePath(projectId), std::move(body));
        },
        DomainReply::dataRecord<Project>);
}

QCoro::Task<std::optional<Project>> ProjectsService::markDone(QString projectId) const
{
    return updateProject(std::move(projectId), ProjectStatus::done);
}

QCoro::Task<std::optional<Project>> ProjectsService::setAside(QString projectId) const
{
    return updateProject(std::move(projectId), ProjectStatus::abandoned);
}

QCoro::Task<void> ProjectsService::deleteProject(QString projectId) const
{
    return RestCall::send(kProjectsService.failed("deleteProject", projectId),
                          [projectId] { return HttpRequest::del(projectsServicePath(projectId)); });
}

#include "services/projects_service.h"

#include "services/dio_client.h"
#include "services/domain_reply.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

QString projectsServicePath(const QString& id, const QString& tail = {})
{
    return QStringLiteral("/projects/") + RepositoryConventions::pathSegment(id) + tail;
}

void projectsServiceLog(const QString& what, const std::exception_ptr& failure)
{
    consolePrint(QStringLiteral("[ProjectsService] ") + what + QStringLiteral(" failed: ") +
                 AsyncErrors::describe(failure));
}

// "data" as a list, or a page's "items" (which must then be a list).
QList<Json> projectsServiceList(const Json& body)
{
    const Json* data = body.is_object() ? JsonRead::find(body, "data") : nullptr;
    if (!data) {
        return {};
    }
    if (data->is_array()) {
        return DomainReply::objectsOf(*data);
    }
    if (!data->is_object()) {
        return {};
    }
    const Json* items = JsonRead::find(*data, "items");
    if (!items) {
        return {};
    }
    if (!items->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data.items"),
                            QStringLiteral("expected a list, found ") + JsonRead::typeName(*items));
    }
    return DomainReply::objectsOf(*items);
}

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

} // namespace

QCoro::Task<QList<Project>> ProjectsService::listProjects() const
{
    std::exception_ptr failure;
    try {
        const HttpRequest request = HttpRequest::get(QStringLiteral("/projects"));
        const HttpResponse response = co_await DioClient::instance().request(request);
        QList<Project> projects;
        for (const Json& entry : projectsServiceList(response.data())) {
            projects.append(Project::fromJson(entry));
        }
        co_return projects;
    } catch (...) {
        failure = std::current_exception();
    }
    projectsServiceLog(QStringLiteral("listProjects"), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<Project>> ProjectsService::getProject(QString projectId) const
{
    if (projectId.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    std::exception_ptr failure;
    try {
        const HttpRequest request = HttpRequest::get(projectsServicePath(projectId));
        const HttpResponse response = co_await DioClient::instance().request(request);
        std::optional<Project> project;
        if (const Json* data = DomainReply::dataObject(response.data())) {
            project = Project::fromJson(*data);
        }
        co_return project;
    } catch (...) {
        failure = std::current_exception();
    }
    projectsServiceLog(QStringLiteral("getProject(") + projectId + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<QList<ProjectMember>> ProjectsService::listMembers(QString projectId) const
{
    std::exception_ptr failure;
    try {
        const HttpRequest request =
            HttpRequest::get(projectsServicePath(projectId, QStringLiteral("/members")));
        const HttpResponse response = co_await DioClient::instance().request(request);
        QList<ProjectMember> members;
        for (const Json& entry : projectsServiceList(response.data())) {
            members.append(ProjectMember::fromJson(entry));
        }
        co_return members;
    } catch (...) {
        failure = std::current_exception();
    }
    projectsServiceLog(QStringLiteral("listMembers(") + projectId + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<ProjectContext>> ProjectsService::getContext(QString projectId) const
{
    std::exception_ptr failure;
    try {
        const HttpRequest request =
            HttpRequest::get(projectsServicePath(projectId, QStringLiteral("/context")));
        const HttpResponse response = co_await DioClient::instance().request(request);
        std::optional<ProjectContext> context;
        if (const Json* data = DomainReply::dataObject(response.data())) {
            context = ProjectContext::fromJson(*data);
        }
        co_return context;
    } catch (...) {
        failure = std::current_exception();
    }
    projectsServiceLog(QStringLiteral("getContext(") + projectId + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<Project>> ProjectsService::updateProject(QString projectId,
                                                                   ProjectStatus status) const
{
    std::exception_ptr failure;
    try {
        Json body = Json::object();
        body["status"] = JsonWrite::text(projectsServiceWire(status));
        const HttpRequest request = HttpRequest::patch(projectsServicePath(projectId), std::move(body));
        const HttpResponse response = co_await DioClient::instance().request(request);
        std::optional<Project> project;
        if (const Json* data = DomainReply::dataObject(response.data())) {
            project = Project::fromJson(*data);
        }
        co_return project;
    } catch (...) {
        failure = std::current_exception();
    }
    projectsServiceLog(QStringLiteral("updateProject(") + projectId + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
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
    std::exception_ptr failure;
    try {
        const HttpRequest request = HttpRequest::del(projectsServicePath(projectId));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), request);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    projectsServiceLog(QStringLiteral("deleteProject(") + projectId + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
}

#include "services/projects_service.h"

#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"

#include <nlohmann/json.hpp>

#include <exception>

QCoro::Task<std::optional<Project>> ProjectsService::getProject(QString projectId) const
{
    if (projectId.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    std::optional<Project> project;
    std::exception_ptr failure;
    try {
        const HttpResponse response = co_await DioClient::instance().request(HttpRequest::get(
            QStringLiteral("/projects/") + RepositoryConventions::pathSegment(projectId)));
        const nlohmann::ordered_json& body = response.data();
        if (body.is_object()) {
            const auto data = body.find("data");
            if (data != body.end() && data->is_object()) {
                project = Project::fromJson(*data);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        consolePrint(QStringLiteral("[ProjectsService] getProject(") + projectId +
                     QStringLiteral(") failed: ") + AsyncErrors::describe(failure));
        std::rethrow_exception(failure);
    }
    co_return project;
}

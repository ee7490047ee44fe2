#include "services/task_service.h"

#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>

QCoro::Task<std::optional<Task>> TaskService::getTaskById(QString id) const
{
    std::optional<Task> task;
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::get(QStringLiteral("/tasks/") + RepositoryConventions::pathSegment(id)));
        if (const nlohmann::ordered_json* data = JsonRead::find(response.data(), "data")) {
            task = Task::fromJson(*data);
        }
    } catch (...) {
        consolePrint(QStringLiteral("[TaskService] Failed to fetch task: ") +
                     AsyncErrors::describe(std::current_exception()));
        task.reset();
    }
    co_return task;
}

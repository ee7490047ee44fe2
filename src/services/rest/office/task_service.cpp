#include "services/rest/office/task_service.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "services/stores/data_cache.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QFile>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

QString taskServicePath(const QString& id)
{
    return QStringLiteral("/tasks/") + RepositoryConventions::pathSegment(id);
}

constexpr RestCall::Origin kTaskService{lcOffice, "TaskService"};

// The "data" of a reply when present and not null.
const Json* taskServiceData(const HttpResponse& response)
{
    return JsonRead::find(response.data(), "data");
}

QString taskServiceBodyText(const HttpResponse& response)
{
    return QString::fromUtf8(response.bytes());
}

// The task under "data" of a change's reply, which makes the cached lists stale; none without
// one.
std::optional<Task> taskServiceChanged(const Json& body)
{
    const Json* data = JsonRead::find(body, "data");
    if (!data) {
        return std::nullopt;
    }
    TaskService::invalidateListCaches();
    return Task::fromJson(*data);
}

// Sends a change whose reply is not read: true when it went through (the cached lists are then
// stale), false when it failed.
template <class Source> QCoro::Task<bool> taskServiceSent(QString failure, Source request)
{
    return RestCall::orElse(RestCall::send(kTaskService.line(failure), std::move(request),
                                           [] {
                                               TaskService::invalidateListCaches();
                                               return true;
                                           }),
                            false);
}

} // namespace

void TaskService::invalidateListCaches()
{
    DataCache::clearByPrefix(QString::fromLatin1(kAllTasksCachePrefix));
    DataCache::clearByPrefix(QString::fromLatin1(kTeamTasksCachePrefix));
}

QCoro::Task<std::optional<QList<Task>>> TaskService::getAllUserTasks()
{
    const auto read = []() -> QCoro::Task<std::optional<QList<Task>>> {
        const DataCache::Fetch fetch = []() -> QCoro::Task<Json> {
            const HttpRequest request = HttpRequest::get(QStringLiteral("/tasks"));
            const HttpResponse response = co_await DioClient::instance().request(request);
            const Json* data = taskServiceData(response);
            if (!data) {
                co_return Json::array();
            }
            if (!data->is_array()) {
                throw std::runtime_error("\"data\" is not a list");
            }
            co_return *data;
        };
        const Json value = co_await DataCache::getOrFetch(kTaskListTtlSeconds, fetch,
                                                          QString::fromLatin1(kAllTasksCacheKey),
                                                          DataCache::Kind::Array);
        QList<Task> tasks;
        for (const Json& entry : value) {
            tasks.append(Task::fromJson(entry));
        }
        co_return tasks;
    };
    return RestCall::orElse(
        RestCall::guarded(kTaskService.line(QStringLiteral("Failed to fetch all user tasks: ")),
                          read),
        std::nullopt);
}

QCoro::Task<QList<Task>> TaskService::fetchChildrenOrThrow(QString parentTaskId)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/tasks"));
    request.query = {{QStringLiteral("parentTaskId"), parentTaskId}};
    const HttpResponse response = co_await DioClient::instance().request(request);
    QList<Task> children;
    const Json* data = taskServiceData(response);
    if (data && data->is_array()) {
        for (const Json& entry : *data) {
            if (entry.is_object()) {
                children.append(Task::fromJson(entry));
            }
        }
    }
    co_return children;
}

QCoro::Task<QList<Task>> TaskService::fetchChildren(QString parentTaskId)
{
    return RestCall::orElse(
        RestCall::guarded(kTaskService.line(QStringLiteral("Failed to fetch children of ") +
                                            parentTaskId + QStringLiteral(": ")),
                          [parentTaskId] { return fetchChildrenOrThrow(parentTaskId); }),
        QList<Task>());
}

QCoro::Task<std::optional<Task>> TaskService::getTaskById(QString id)
{
    return RestCall::orElse(RestCall::json(
                                kTaskService.line(QStringLiteral("Failed to fetch task: ")),
                                [id] { return HttpRequest::get(taskServicePath(id)); },
                                [](const Json& body) {
                                    const Json* data = JsonRead::find(body, "data");
                                    return data ? std::optional<Task>(Task::fromJson(*data))
                                                : std::nullopt;
                                }),
                            std::nullopt);
}

QCoro::Task<std::optional<Task>> TaskService::createTask(QString title,
                                                         std::optional<QString> parentTaskId)
{
    Json body = Json::object();
    body["title"] = JsonWrite::text(title);
    body["teamId"] = "";
    body["status"] = "PENDING";
    body["priority"] = "MEDIUM";
    body["parentTaskId"] = JsonWrite::text(parentTaskId);
    return RestCall::orElse(
        RestCall::json(kTaskService.line(QStringLiteral("Failed to create task: ")),
                       HttpRequest::post(QStringLiteral("/tasks"), std::move(body)),
                       taskServiceChanged),
        std::nullopt);
}

QCoro::Task<std::optional<Task>> TaskService::updateTask(QString id, TaskUpdate update)
{
    Json body = Json::object();
    if (update.title) {
        body["title"] = JsonWrite::text(*update.title);
    }
    if (update.description) {
        body["description"] = JsonWrite::text(*update.description);
    }
    if (update.clearDueDate) {
        body["dueDate"] = nullptr;
    } else if (update.dueDate) {
        body["dueDate"] = JsonWrite::time(*update.dueDate);
    }
    if (update.assignedTo) {
        body["assignedTo"] =
            update.assignedTo->isEmpty() ? Json(nullptr) : JsonWrite::text(*update.assignedTo);
    }
    if (update.priority) {
        body["priority"] = JsonWrite::text(*update.priority);
    }
    if (update.tags) {
        body["tags"] = JsonWrite::textList(*update.tags);
    }
    return RestCall::orElse(
        RestCall::json(
            kTaskService.line(QStringLiteral("Failed to update task: ")),
            [id, body = std::move(body)] { return HttpRequest::put(taskServicePath(id), body); },
            taskServiceChanged),
        std::nullopt);
}

QCoro::Task<std::optional<Task>> TaskService::updateTaskStatus(QString status, QString id)
{
    Json body = Json::object();
    body["status"] = JsonWrite::text(status);
    return RestCall::orElse(RestCall::json(
                                kTaskService.line(QStringLiteral("Failed to update task status: ")),
                                [id, body = std::move(body)] {
                                    return HttpRequest::put(
                                        taskServicePath(id) + QStringLiteral("/status"), body);
                                },
                                taskServiceChanged),
                            std::nullopt);
}

QCoro::Task<bool> TaskService::deleteTask(QString id)
{
    return taskServiceSent(QStringLiteral("Failed to delete task: "),
                           [id] { return HttpRequest::del(taskServicePath(id)); });
}

QCoro::Task<std::optional<Task>> TaskService::addDependency(QString dependsOnTaskId, QString taskId)
{
    Json body = Json::object();
    body["dependsOnTaskId"] = JsonWrite::text(dependsOnTaskId);
    auto sending = taskServiceSent(
        QStringLiteral("Failed to add dependency: "), [taskId, body = std::move(body)] {
            return HttpRequest::post(taskServicePath(taskId) + QStringLiteral("/dependencies"),
                                     body);
        });
    const bool stored = co_await std::move(sending);
    if (!stored) {
        co_return std::nullopt;
    }
    co_return co_await getTaskById(taskId);
}

QCoro::Task<std::optional<Task>> TaskService::removeDependency(QString dependsOnTaskId,
                                                               QString taskId)
{
    auto sending =
        taskServiceSent(QStringLiteral("Failed to remove dependency: "), [taskId, dependsOnTaskId] {
            return HttpRequest::del(taskServicePath(taskId) + QStringLiteral("/dependencies/") +
                                    RepositoryConventions::pathSegment(dependsOnTaskId));
        });
    const bool removed = co_await std::move(sending);
    if (!removed) {
        co_return std::nullopt;
    }
    co_return co_await getTaskById(taskId);
}

QCoro::Task<std::optional<TaskHistoryEntry>> TaskService::addTaskUpdate(QString note, QString id)
{
    Json body = Json::object();
    body["note"] = JsonWrite::text(note);
    return RestCall::orElse(
        RestCall::json(
            kTaskService.line(QStringLiteral("Failed to add task update: ")),
            [id, body = std::move(body)] {
                return HttpRequest::post(taskServicePath(id) + QStringLiteral("/updates"), body);
            },
            [](const Json& body) {
                const Json* data = JsonRead::find(body, "data");
                if (!data || !data->is_object()) {
                    return std::optional<TaskHistoryEntry>();
                }
                invalidateListCaches();
                return std::optional<TaskHistoryEntry>(TaskHistoryEntry::fromJson(*data));
            }),
        std::nullopt);
}

QCoro::Task<Attachment> TaskService::uploadTaskAttachment(QString filePath, QString taskId,
                                                          std::optional<QString> mimeType)
{
    QFile file(filePath);
    if (!file.exists()) {
        throw std::logic_error(
            (QStringLiteral("[TaskService] uploadTaskAttachment: file does not exist (") +
             filePath + QStringLiteral(")"))
                .toStdString());
    }
    QString uploadName = QUrl::fromLocalFile(filePath).fileName();
    if (uploadName.isEmpty()) {
        uploadName = QStringLiteral("attachment");
    }
    const QString contentType = mimeType ? *mimeType : mimeFromPath(filePath);
    const qsizetype slash = contentType.indexOf(QLatin1Char('/'));
    if (slash <= 0 || slash == contentType.size() - 1 || contentType.contains(QLatin1Char(' ')) ||
        contentType.indexOf(QLatin1Char('/'), slash + 1) >= 0) {
        throw std::invalid_argument(
            (QStringLiteral("Invalid media type: ") + contentType).toStdString());
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(
            (QStringLiteral("[TaskService] uploadTaskAttachment: cannot read (") + filePath +
             QStringLiteral(")"))
                .toStdString());
    }
    HttpRequest upload = HttpRequest::post(DioClient::url(QStringLiteral("/upload/single")));
    upload.multipart = {
        MultipartField{"file", file.readAll(), uploadName, contentType.toUtf8()},
        MultipartField{"skipProcessing", "true"},
    };
    file.close();
    const HttpResponse uploaded = co_await DioClient::instance().request(upload);
    const Json* uploadData = taskServiceData(uploaded);
    const Json* uploadId =
        uploadData && uploadData->is_object() ? JsonRead::find(*uploadData, "id") : nullptr;
    if (!uploadId) {
        throw std::logic_error(
            (QStringLiteral("[TaskService] /upload/single did not return a FileUpload id "
                            "(response=") +
             taskServiceBodyText(uploaded) + QStringLiteral(")"))
                .toStdString());
    }
    Json body = Json::object();
    body["fileUploadId"] = uploadId->is_string() ? *uploadId : Json(uploadId->dump());
    const HttpRequest attach = HttpRequest::post(
        taskServicePath(taskId) + QStringLiteral("/attachments"), std::move(body));
    const HttpResponse attached = co_await DioClient::instance().request(attach);
    const Json* data = taskServiceData(attached);
    if (!data || !data->is_object()) {
        throw std::logic_error((QStringLiteral("[TaskService] POST /tasks/") + taskId +
                                QStringLiteral("/attachments returned no DTO (response=") +
                                taskServiceBodyText(attached) + QStringLiteral(")"))
                                   .toStdString());
    }
    invalidateListCaches();
    co_return Task::attachmentFromDto(*data);
}

QCoro::Task<bool> TaskService::removeTaskAttachment(QString attachmentId, QString taskId)
{
    return taskServiceSent(QStringLiteral("Failed to remove attachment: "), [taskId, attachmentId] {
        return HttpRequest::del(taskServicePath(taskId) + QStringLiteral("/attachments/") +
                                RepositoryConventions::pathSegment(attachmentId));
    });
}

QString TaskService::mimeFromPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : path.mid(dot + 1).toLower();
    static const QList<std::pair<QString, QString>> kTypes = {
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")},
        {QStringLiteral("heic"), QStringLiteral("image/heic")},
        {QStringLiteral("heif"), QStringLiteral("image/heic")},
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("doc"), QStringLiteral("application/msword")},
        {QStringLiteral("docx"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document")},
        {QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral("xlsx"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")},
        {QStringLiteral("csv"), QStringLiteral("text/csv")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("ppt"), QStringLiteral("application/vnd.ms-powerpoint")},
        {QStringLiteral("pptx"),
         QStringLiteral(
             "application/vnd.openxmlformats-officedocument.presentationml.presentation")},
    };
    for (const auto& [ext, type] : kTypes) {
        if (ext == extension) {
            return type;
        }
    }
    return QStringLiteral("application/octet-stream");
}

#include "services/task_service.h"

#include "services/data_cache.h"
#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <QFile>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

QString taskServicePath(const QString& id)
{
    return QStringLiteral("/tasks/") + RepositoryConventions::pathSegment(id);
}

void taskServiceLog(const char* what, std::exception_ptr error)
{
    consolePrint(QStringLiteral("[TaskService] ") + QLatin1String(what) +
                 AsyncErrors::describe(error));
}

// The "data" of a reply when present and not null.
const Json* taskServiceData(const HttpResponse& response)
{
    return JsonRead::find(response.data(), "data");
}

QString taskServiceBodyText(const HttpResponse& response)
{
    return QString::fromUtf8(response.bytes());
}

} // namespace

void TaskService::invalidateListCaches()
{
    DataCache::clearByPrefix(QString::fromLatin1(kAllTasksCachePrefix));
    DataCache::clearByPrefix(QString::fromLatin1(kTeamTasksCachePrefix));
}

QCoro::Task<std::optional<QList<Task>>> TaskService::getAllUserTasks()
{
    std::optional<QList<Task>> tasks;
    try {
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
        QList<Task> read;
        for (const Json& entry : value) {
            read.append(Task::fromJson(entry));
        }
        tasks = std::move(read);
    } catch (...) {
        taskServiceLog("Failed to fetch all user tasks: ", std::current_exception());
        tasks.reset();
    }
    co_return tasks;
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
    QList<Task> children;
    try {
        children = co_await fetchChildrenOrThrow(parentTaskId);
    } catch (...) {
        consolePrint(QStringLiteral("[TaskService] Failed to fetch children of ") + parentTaskId +
                     QStringLiteral(": ") + AsyncErrors::describe(std::current_exception()));
        children.clear();
    }
    co_return children;
}

QCoro::Task<std::optional<Task>> TaskService::getTaskById(QString id)
{
    std::optional<Task> task;
    try {
        const HttpRequest request = HttpRequest::get(taskServicePath(id));
        const HttpResponse response = co_await DioClient::instance().request(request);
        if (const Json* data = taskServiceData(response)) {
            task = Task::fromJson(*data);
        }
    } catch (...) {
        taskServiceLog("Failed to fetch task: ", std::current_exception());
        task.reset();
    }
    co_return task;
}

QCoro::Task<std::optional<Task>> TaskService::createTask(QString title,
                                                         std::optional<QString> parentTaskId)
{
    std::optional<Task> task;
    try {
        Json body = Json::object();
        body["title"] = JsonWrite::text(title);
        body["teamId"] = "";
        body["status"] = "PENDING";
        body["priority"] = "MEDIUM";
        body["parentTaskId"] = JsonWrite::text(parentTaskId);
        const HttpRequest request = HttpRequest::post(QStringLiteral("/tasks"), std::move(body));
        const HttpResponse response = co_await DioClient::instance().request(request);
        if (const Json* data = taskServiceData(response)) {
            invalidateListCaches();
            task = Task::fromJson(*data);
        }
    } catch (...) {
        taskServiceLog("Failed to create task: ", std::current_exception());
        task.reset();
    }
    co_return task;
}

QCoro::Task<std::optional<Task>> TaskService::updateTask(QString id, TaskUpdate update)
{
    std::optional<Task> task;
    try {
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
        const HttpRequest request = HttpRequest::put(taskServicePath(id), std::move(body));
        const HttpResponse response = co_await DioClient::instance().request(request);
        if (const Json* data = taskServiceData(response)) {
            invalidateListCaches();
            task = Task::fromJson(*data);
        }
    } catch (...) {
        taskServiceLog("Failed to update task: ", std::current_exception());
        task.reset();
    }
    co_return task;
}

QCoro::Task<std::optional<Task>> TaskService::updateTaskStatus(QString status, QString id)
{
    std::optional<Task> task;
    try {
        Json body = Json::object();
        body["status"] = JsonWrite::text(status);
        const HttpRequest request =
            HttpRequest::put(taskServicePath(id) + QStringLiteral("/status"), std::move(body));
        const HttpResponse response = co_await DioClient::instance().request(request);
        if (const Json* data = taskServiceData(response)) {
            invalidateListCaches();
            task = Task::fromJson(*data);
        }
    } catch (...) {
        taskServiceLog("Failed to update task status: ", std::current_exception());
        task.reset();
    }
    co_return task;
}

QCoro::Task<bool> TaskService::deleteTask(QString id)
{
    bool deleted = false;
    try {
        const HttpRequest request = HttpRequest::del(taskServicePath(id));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), request);
        invalidateListCaches();
        deleted = true;
    } catch (...) {
        taskServiceLog("Failed to delete task: ", std::current_exception());
        deleted = false;
    }
    co_return deleted;
}

QCoro::Task<std::optional<Task>> TaskService::addDependency(QString dependsOnTaskId, QString taskId)
{
    bool stored = false;
    try {
        Json body = Json::object();
        body["dependsOnTaskId"] = JsonWrite::text(dependsOnTaskId);
        const HttpRequest request = HttpRequest::post(
            taskServicePath(taskId) + QStringLiteral("/dependencies"), std::move(body));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), request);
        invalidateListCaches();
        stored = true;
    } catch (...) {
        taskServiceLog("Failed to add dependency: ", std::current_exception());
    }
    if (!stored) {
        co_return std::nullopt;
    }
    co_return co_await getTaskById(taskId);
}

QCoro::Task<std::optional<Task>> TaskService::removeDependency(QString dependsOnTaskId,
                                                               QString taskId)
{
    bool removed = false;
    try {
        const HttpRequest request =
            HttpRequest::del(taskServicePath(taskId) + QStringLiteral("/dependencies/") +
                             RepositoryConventions::pathSegment(dependsOnTaskId));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), request);
        invalidateListCaches();
        removed = true;
    } catch (...) {
        taskServiceLog("Failed to remove dependency: ", std::current_exception());
    }
    if (!removed) {
        co_return std::nullopt;
    }
    co_return co_await getTaskById(taskId);
}

QCoro::Task<std::optional<TaskHistoryEntry>> TaskService::addTaskUpdate(QString note, QString id)
{
    std::optional<TaskHistoryEntry> entry;
    try {
        Json body = Json::object();
        body["note"] = JsonWrite::text(note);
        const HttpRequest request =
            HttpRequest::post(taskServicePath(id) + QStringLiteral("/updates"), std::move(body));
        const HttpResponse response = co_await DioClient::instance().request(request);
        const Json* data = taskServiceData(response);
        if (data && data->is_object()) {
            invalidateListCaches();
            entry = TaskHistoryEntry::fromJson(*data);
        }
    } catch (...) {
        taskServiceLog("Failed to add task update: ", std::current_exception());
        entry.reset();
    }
    co_return entry;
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
    bool removed = false;
    try {
        const HttpRequest request =
            HttpRequest::del(taskServicePath(taskId) + QStringLiteral("/attachments/") +
                             RepositoryConventions::pathSegment(attachmentId));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), request);
        invalidateListCaches();
        removed = true;
    } catch (...) {
        taskServiceLog("Failed to remove attachment: ", std::current_exception());
        removed = false;
    }
    co_return removed;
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

#pragma once

#include "models/attachment.h"
#include "models/task.h"
#include "models/task_history_entry.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The client of the tasks of the user's workspace: tasks, their steps, dependencies, progress
// notes and attachments. Keeps no state of its own; the list of all the user's tasks is kept in
// DataCache. Every operation but the attachment upload logs its failure ("[TaskService] ...")
// and completes with its neutral result.
class TaskService final {
public:
    // The key of the cached list of all the user's tasks, and the prefixes cleared after every
    // change.
    static constexpr const char* kAllTasksCacheKey = "all_user_tasks::p=::flat=false::t=";
    static constexpr const char* kAllTasksCachePrefix = "all_user_tasks::";
    static constexpr const char* kTeamTasksCachePrefix = "team_tasks_";
    static constexpr qint64 kTaskListTtlSeconds = 300;

    // The fields of updateTask; only those set are sent.
    struct TaskUpdate {
        std::optional<QString> title = {};
        std::optional<QString> description = {};
        std::optional<Timestamp> dueDate = {};
        // Sends "dueDate" as null; wins over dueDate.
        bool clearDueDate = false;
        // A user id; the empty text clears the assignee (sent as null).
        std::optional<QString> assignedTo = {};
        std::optional<QString> priority = {};
        std::optional<QStringList> tags = {};
    };

    // GET "/tasks" through the cache (300 s): one task per entry of "data". None on any
    // failure, an entry that is no object included.
    [[nodiscard]] static QCoro::Task<std::optional<QList<Task>>> getAllUserTasks();
    // GET "/tasks" with "parentTaskId": the object entries of "data"; empty on failure.
    [[nodiscard]] static QCoro::Task<QList<Task>> fetchChildren(QString parentTaskId);
    // As fetchChildren, but every failure is raised (unlogged), so that a caller can tell a
    // failed fetch from a task without children.
    [[nodiscard]] static QCoro::Task<QList<Task>> fetchChildrenOrThrow(QString parentTaskId);
    // GET "/tasks/" + id; the task read from the reply's "data", none when there is none. A
    // failure is logged ("[TaskService] Failed to fetch task: <error>") and gives none.
    [[nodiscard]] static QCoro::Task<std::optional<Task>> getTaskById(QString id);
    // POST "/tasks" with "title", "teamId" "", "status" "PENDING", "priority" "MEDIUM" and
    // "parentTaskId" (null without a parent).
    [[nodiscard]] static QCoro::Task<std::optional<Task>>
    createTask(QString title, std::optional<QString> parentTaskId = std::nullopt);
    [[nodiscard]] static QCoro::Task<std::optional<Task>> updateTask(QString id, TaskUpdate update);
    [[nodiscard]] static QCoro::Task<std::optional<Task>> updateTaskStatus(QString status,
                                                                           QString id);
    // True for any 2xx reply, after the task-list caches are cleared.
    [[nodiscard]] static QCoro::Task<bool> deleteTask(QString id);
    // The waiting task reloaded after the change.
    [[nodiscard]] static QCoro::Task<std::optional<Task>> addDependency(QString dependsOnTaskId,
                                                                        QString taskId);
    [[nodiscard]] static QCoro::Task<std::optional<Task>> removeDependency(QString dependsOnTaskId,
                                                                           QString taskId);
    [[nodiscard]] static QCoro::Task<std::optional<TaskHistoryEntry>> addTaskUpdate(QString note,
                                                                                    QString id);
    // Uploads the local file ("/upload/single") and attaches it to the task. Every failure is
    // raised.
    [[nodiscard]] static QCoro::Task<Attachment>
    uploadTaskAttachment(QString filePath, QString taskId,
                         std::optional<QString> mimeType = std::nullopt);
    // True for any 2xx reply, after the task-list caches are cleared.
    [[nodiscard]] static QCoro::Task<bool> removeTaskAttachment(QString attachmentId,
                                                                QString taskId);

    // The content type of a file from the extension of its path (after the last ".").
    [[nodiscard]] static QString mimeFromPath(const QString& path);
    // Clears every cached task list.
    static void invalidateListCaches();
};

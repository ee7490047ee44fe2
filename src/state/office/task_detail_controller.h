#pragma once

#include "models/attachment.h"
#include "models/task.h"
#include "models/task_history_entry.h"
#include "models/user.h"
#include "services/net/request_scope.h"
#include "services/rest/office/task_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The state of the task detail page: one task and the workspace's members, loaded together, and
// every change the page makes to the task. A change is sent at once and, when the service takes
// it, the whole task is loaded again; only a removed dependency shows the task the service
// returned. Nothing changes before the service has answered, and a change it refuses is
// reported through failed() with the page's wording while the task stays as it was.
//
// One change at a time: while one is under way a second sends nothing. A title or description
// the service refused stays as a draft, so the page can show the typed text again.
//
// Lifetime: owned by the page. Destroying the controller cancels its requests; nothing of it is
// touched after. UI thread only.
class TaskDetailController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    // The page's wording of what went wrong.
    static constexpr const char* kNotFound = "Task not found.";
    static constexpr const char* kLoadFailed = "Failed to load task.";

    struct Inputs {
        // The id of the route ("/tasks/:id").
        QString taskId;
        // The signed-in user's id; empty when unknown.
        QString selfId;
        // None when the service gave no task; a failure is raised.
        std::function<QCoro::Task<std::optional<Task>>(QString id)> fetchTask;
        std::function<QCoro::Task<std::optional<QList<User>>>()> fetchMembers;
        // Each answers the changed task, or none when the service did not take the change.
        std::function<QCoro::Task<std::optional<Task>>(QString id, TaskService::TaskUpdate update)>
            updateTask;
        std::function<QCoro::Task<std::optional<Task>>(QString id, QString status)> updateStatus;
        std::function<QCoro::Task<std::optional<Task>>(QString title, QString parentId)> createStep;
        std::function<QCoro::Task<std::optional<TaskHistoryEntry>>(QString note, QString id)>
            addNote;
        // Takes the reference's dependency id, then the task's id; answers the task reloaded.
        std::function<QCoro::Task<std::optional<Task>>(QString dependencyId, QString taskId)>
            removeDependency;
        std::function<QCoro::Task<bool>(QString id)> deleteTask;
        // Uploads a local file and attaches it; every failure is raised.
        std::function<QCoro::Task<Attachment>(QString path, QString taskId,
                                              std::optional<QString> mimeType)>
            uploadAttachment;
        std::function<QCoro::Task<bool>(QString attachmentId, QString taskId)> removeAttachment;
    };

    // What an upload adds; each has its own failure text.
    enum class Upload { photo, voice, file };

    // The inputs over the app's task and team services.
    [[nodiscard]] static Inputs serviceInputs(QString taskId, QString selfId);

    explicit TaskDetailController(Inputs inputs, QObject* parent = nullptr);
    ~TaskDetailController() override;

    // Starts the load (not awaited).
    void start();
    // Loads the task and the members together. Never throws.
    QCoro::Task<void> load();

    [[nodiscard]] const QString& taskId() const { return m_inputs.taskId; }
    [[nodiscard]] const QString& selfId() const { return m_inputs.selfId; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const QString& errorText() const { return m_errorText; }
    // The task as last loaded (kept through a reload).
    [[nodiscard]] const std::optional<Task>& task() const { return m_task; }
    [[nodiscard]] const QList<User>& members() const { return m_members; }
    // A change is under way.
    [[nodiscard]] bool isBusy() const { return m_action.isPending(); }

    // The text of a title or description save the service refused; none otherwise.
    [[nodiscard]] const std::optional<QString>& titleDraft() const { return m_titleDraft; }
    [[nodiscard]] const std::optional<QString>& descriptionDraft() const
    {
        return m_descriptionDraft;
    }
    // Forgets a draft (the editor was left with Escape).
    void discardTitleDraft();
    void discardDescriptionDraft();

    // Each completes once the change and its reload have ended, and never throws.
    QCoro::Task<void> toggleDone();
    // A status of the status menu; the current one sends nothing.
    QCoro::Task<void> changeStatus(QString status);
    QCoro::Task<void> changePriority(QString priority);
    QCoro::Task<void> cancelTask();
    // Announces left() once the service deleted the task.
    QCoro::Task<void> deleteTask();
    // The typed text; blank or unchanged sends nothing.
    QCoro::Task<void> saveTitle(QString typed);
    QCoro::Task<void> saveDescription(QString typed);
    // A choice of the assignee sheet (a member id, or the self marker).
    QCoro::Task<void> changeAssignee(QString choice);
    QCoro::Task<void> addTag(QString typed);
    QCoro::Task<void> removeTag(QString tag);
    // A blank text sends nothing.
    QCoro::Task<void> addStep(QString typed);
    QCoro::Task<void> addNote(QString typed);
    QCoro::Task<void> removeDependency(QString dependencyId);
    QCoro::Task<void> toggleStep(Task step);
    QCoro::Task<void> upload(Upload kind, QString path, std::optional<QString> mimeType);
    QCoro::Task<void> removeAttachment(QString attachmentId);
    // A task the page's pickers returned (a dependency added): shown as it is.
    void showTask(const Task& task);

Q_SIGNALS:
    void changed();
    // A change the service did not take, in the page's words.
    void failed(const QString& message);
    // The task is deleted: the page leaves without a result.
    void left();

private:
    enum class Sent { done, refused, dropped };
    // Sends `call` as the one change under way; a task answered reloads, none reports
    // `failure`.
    QCoro::Task<Sent> sendThenReload(std::function<QCoro::Task<std::optional<Task>>()> call,
                                     QString failure);
    // Sends `update` to the task's fields the same way.
    QCoro::Task<Sent> sendUpdate(TaskService::TaskUpdate update, QString failure);

    Inputs m_inputs;
    Phase m_phase = Phase::loading;
    QString m_errorText;
    std::optional<Task> m_task;
    QList<User> m_members;
    std::optional<QString> m_titleDraft;
    std::optional<QString> m_descriptionDraft;
    PendingRequest m_load;
    PendingRequest m_loadMembers;
    PendingRequest m_action;
};

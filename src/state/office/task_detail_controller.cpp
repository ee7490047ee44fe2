#include "state/office/task_detail_controller.h"

#include "services/rest/office/team_service.h"
#include "state/office/task_detail_rules.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A note answers its history entry; any entry counts as taken, and stands as the task's answer.
QCoro::Task<std::optional<Task>> taskDetailNoteSent(
    std::function<QCoro::Task<std::optional<TaskHistoryEntry>>(QString, QString)> send,
    QString note, QString id)
{
    auto adding = send(std::move(note), id);
    const std::optional<TaskHistoryEntry> entry = co_await std::move(adding);
    if (!entry) {
        co_return std::nullopt;
    }
    co_return Task({.id = id});
}

} // namespace

TaskDetailController::Inputs TaskDetailController::serviceInputs(QString taskId, QString selfId)
{
    Inputs inputs;
    inputs.taskId = std::move(taskId);
    inputs.selfId = std::move(selfId);
    inputs.fetchTask = [](QString id) { return TaskService::getTaskById(std::move(id)); };
    inputs.fetchMembers = [] { return TeamService::getTeamMembersAsUsers(); };
    inputs.updateTask = [](QString id, TaskService::TaskUpdate update) {
        return TaskService::updateTask(std::move(id), std::move(update));
    };
    inputs.updateStatus = [](QString id, QString status) {
        return TaskService::updateTaskStatus(std::move(status), std::move(id));
    };
    inputs.createStep = [](QString title, QString parentId) {
        return TaskService::createTask(std::move(title), std::move(parentId));
    };
    inputs.addNote = [](QString note, QString id) {
        return TaskService::addTaskUpdate(std::move(note), std::move(id));
    };
    inputs.removeDependency = [](QString dependencyId, QString taskId) {
        return TaskService::removeDependency(std::move(dependencyId), std::move(taskId));
    };
    inputs.deleteTask = [](QString id) { return TaskService::deleteTask(std::move(id)); };
    inputs.uploadAttachment = [](QString path, QString taskId, std::optional<QString> mimeType) {
        return TaskService::uploadTaskAttachment(std::move(path), std::move(taskId),
                                                 std::move(mimeType));
    };
    inputs.removeAttachment = [](QString attachmentId, QString taskId) {
        return TaskService::removeTaskAttachment(std::move(attachmentId), std::move(taskId));
    };
    return inputs;
}

TaskDetailController::TaskDetailController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
}

TaskDetailController::~TaskDetailController() = default;

void TaskDetailController::start()
{
    AsyncErrors::detach(load());
}

QCoro::Task<void> TaskDetailController::load()
{
    m_phase = Phase::loading;
    m_errorText.clear();
    Q_EMIT changed();
    // Both start before either is awaited; each has its own cancel token.
    auto loadingTask =
        m_load.run([fetch = m_inputs.fetchTask, id = m_inputs.taskId] { return fetch(id); });
    auto loadingMembers = m_loadMembers.run([fetch = m_inputs.fetchMembers] { return fetch(); });
    auto task = co_await std::move(loadingTask);
    if (task.dropped()) {
        co_return;
    }
    auto members = co_await std::move(loadingMembers);
    if (members.dropped()) {
        co_return;
    }
    if (task.failed() || members.failed()) {
        const std::exception_ptr error = task.failed() ? task.error() : members.error();
        consolePrint(lcOffice(), u"[TaskDetail] load failed: "_s + AsyncErrors::describe(error));
        m_phase = Phase::error;
        m_errorText = QString::fromLatin1(kLoadFailed);
        Q_EMIT changed();
        co_return;
    }
    if (!task.value()) {
        m_phase = Phase::error;
        m_errorText = QString::fromLatin1(kNotFound);
        Q_EMIT changed();
        co_return;
    }
    m_task = *task.value();
    m_members = members.value().value_or(QList<User>());
    m_phase = Phase::content;
    Q_EMIT changed();
}

QCoro::Task<TaskDetailController::Sent>
TaskDetailController::sendThenReload(std::function<QCoro::Task<std::optional<Task>>()> call,
                                     QString failure)
{
    if (m_action.isPending() || !m_task) {
        co_return Sent::dropped;
    }
    auto sending = m_action.run(std::move(call));
    auto outcome = co_await std::move(sending);
    if (outcome.dropped()) {
        co_return Sent::dropped;
    }
    if (outcome.failed() || !outcome.value()) {
        Q_EMIT failed(failure);
        co_return Sent::refused;
    }
    auto reloading = load();
    co_await std::move(reloading);
    co_return Sent::done;
}

QCoro::Task<TaskDetailController::Sent>
TaskDetailController::sendUpdate(TaskService::TaskUpdate update, QString failure)
{
    if (!m_task) {
        co_return Sent::dropped;
    }
    auto sending = sendThenReload(
        [send = m_inputs.updateTask, id = m_task->id(), update] { return send(id, update); },
        std::move(failure));
    co_return co_await std::move(sending);
}

QCoro::Task<void> TaskDetailController::toggleDone()
{
    if (!m_task) {
        co_return;
    }
    const bool reopening = TaskDetailRules::isCompleted(m_task->status());
    const QString status = TaskDetailRules::toggledDoneStatus(m_task->status());
    auto sending = sendThenReload(
        [send = m_inputs.updateStatus, id = m_task->id(), status] { return send(id, status); },
        reopening ? u"Could not reopen"_s : u"Could not mark done"_s);
    co_await std::move(sending);
}

QCoro::Task<void> TaskDetailController::changeStatus(QString status)
{
    if (!m_task || status.toUpper() == m_task->status().toUpper()) {
        co_return;
    }
    auto sending = sendThenReload(
        [send = m_inputs.updateStatus, id = m_task->id(), status] { return send(id, status); },
        u"Could not change status"_s);
    co_await std::move(sending);
}

QCoro::Task<void> TaskDetailController::changePriority(QString priority)
{
    if (!m_task || priority.toUpper() == m_task->priority().toUpper()) {
        co_return;
    }
    TaskService::TaskUpdate update;
    update.priority = priority;
    auto sending = sendUpdate(std::move(update), u"Could not change priority"_s);
    co_await std::move(sending);
}

QCoro::Task<void> TaskDetailController::cancelTask()
{
    if (!m_task) {
        co_return;
    }
    auto sending = sendThenReload(
        [send = m_inputs.updateStatus, id = m_task->id()] { return send(id, u"CANCELLED"_s); },
        u"Could not cancel the task"_s);
    co_await std::move(sending);
}

QCoro::Task<void> TaskDetailController::deleteTask()
{
    if (!m_task || m_action.isPending()) {
        co_return;
    }
    auto deleting =
        m_action.run([send = m_inputs.deleteTask, id = m_task->id()] { return send(id); });
    auto outcome = co_await std::move(deleting);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed() || !outcome.value()) {
        Q_EMIT failed(u"Could not delete the task"_s);
        co_return;
    }
    Q_EMIT left();
}

void TaskDetailController::discardTitleDraft()
{
    if (m_titleDraft) {
        m_titleDraft.reset();
        Q_EMIT changed();
    }
}

void TaskDetailController::discardDescriptionDraft()
{
    if (m_descriptionDraft) {
        m_descriptionDraft.reset();
        Q_EMIT changed();
    }
}

QCoro::Task<void> TaskDetailController::saveTitle(QString typed)
{
    if (!m_task || m_action.isPending()) {
        co_return;
    }
    const std::optional<QString> title = TaskDetailRules::titleToSend(*m_task, typed);
    m_titleDraft.reset();
    if (!title) {
        Q_EMIT changed();
        co_return;
    }
    TaskService::TaskUpdate update;
    update.title = *title;
    auto sending = sendUpdate(std::move(update), u"Could not save the title"_s);
    if (co_await std::move(sending) == Sent::refused) {
        m_titleDraft = typed;
        Q_EMIT changed();
    }
}

QCoro::Task<void> TaskDetailController::saveDescription(QString typed)
{
    if (!m_task || m_action.isPending()) {
        co_return;
    }
    const std::optional<QString> description = TaskDetailRules::descriptionToSend(*m_task, typed);
    m_descriptionDraft.reset();
    if (!description) {
        Q_EMIT changed();
        co_return;
    }
    TaskService::TaskUpdate update;
    update.description = *description;
    auto sending = sendUpdate(std::move(update), u"Could not save the description"_s);
    if (co_await std::move(sending) == Sent::refused) {
        m_descriptionDraft = typed;
        Q_EMIT changed();
    }
}

QCoro::Task<void> TaskDetailController::changeAssignee(QString choice)
{
    if (!m_task) {
        co_return;
    }
    const std::optional<QString> assignee = TaskDetailRules::assigneeToSend(*m_task, choice);
    if (!assignee) {
        co_return;
    }
    TaskService::TaskUpdate update;
    update.assignedTo = *assignee;
    auto sending = sendUpdate(std::move(update), u"Could not assign"_s);
    co_await std::move(sending);
}

QCoro::Task<void> TaskDetailController::addTag(QString typed)
{
    if (!m_task) {
        co_return;
    }
    const std::optional<QStringList> tags = TaskDetailRules::tagsWithAdded(*m_task, typed);
    if (!tags) {
        co_return;
    }
    TaskService::TaskUpdate update;
    update.tags = *tags;
    auto sending = sendUpdate(std::move(update), u"Could not add tag"_s);
    co_await std::move(sending);
}

QCoro::Task<void> TaskDetailController::removeTag(QString tag)
{
    if (!m_task) {
        co_return;
    }
    const std::optional<QStringList> tags = TaskDetailRules::tagsWithout(*m_task, tag);
    if (!tags) {
        co_return;
    }
    TaskService::TaskUpdate update;
    update.tags = *tags;
    auto sending = sendUpdate(std::move(update), u"Could not remove tag"_s);
    co_await std::move(sending);
}

QCoro::Task<void> TaskDetailController::addStep(QString typed)
{
    const QString title = typed.trimmed();
    if (!m_task || title.isEmpty() || !TaskDetailRules::takesSteps(*m_task)) {
        co_return;
    }
    auto sending = sendThenReload(
        [send = m_inputs.createStep, parent = m_task->id(), title] { return send(title, parent); },
        u"Couldn't add the step"_s);
    co_await std::move(sending);
}

QCoro::Task<void> TaskDetailController::addNote(QString typed)
{
    const QString note = typed.trimmed();
    if (!m_task || note.isEmpty()) {
        co_return;
    }
    auto sending = sendThenReload([send = m_inputs.addNote, id = m_task->id(),
                                   note] { return taskDetailNoteSent(send, note, id); },
                                  u"Could not save the note"_s);
    co_await std::move(sending);
}

QCoro::Task<void> TaskDetailController::removeDependency(QString dependencyId)
{
    if (!m_task || m_action.isPending()) {
        co_return;
    }
    auto removing = m_action.run([send = m_inputs.removeDependency, dependencyId,
                                  id = m_task->id()] { return send(dependencyId, id); });
    auto outcome = co_await std::move(removing);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed() || !outcome.value()) {
        Q_EMIT failed(u"Couldn't remove the dependency"_s);
        co_return;
    }
    showTask(*outcome.value());
}

QCoro::Task<void> TaskDetailController::toggleStep(Task step)
{
    const QString status = TaskDetailRules::toggledDoneStatus(step.status());
    auto sending = sendThenReload(
        [send = m_inputs.updateStatus, id = step.id(), status] { return send(id, status); },
        u"Could not update the step"_s);
    co_await std::move(sending);
}

QCoro::Task<void> TaskDetailController::upload(Upload kind, QString path,
                                               std::optional<QString> mimeType)
{
    if (!m_task || m_action.isPending()) {
        co_return;
    }
    auto uploading = m_action.run([send = m_inputs.uploadAttachment, path, id = m_task->id(),
                                   mimeType] { return send(path, id, mimeType); });
    auto outcome = co_await std::move(uploading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        const QString reason = AsyncErrors::describe(outcome.error());
        switch (kind) {
        case Upload::photo:
            consolePrint(lcOffice(), u"[TaskDetail] _pickPhoto failed: "_s + reason);
            Q_EMIT failed(u"Could not add the photo"_s);
            break;
        case Upload::voice:
            consolePrint(lcOffice(), u"[TaskDetail] _recordVoice failed: "_s + reason);
            Q_EMIT failed(u"Could not save the voice note"_s);
            break;
        case Upload::file:
            consolePrint(lcOffice(), u"[TaskDetail] _pickFile failed: "_s + reason);
            Q_EMIT failed(u"Could not add the file"_s);
            break;
        }
        co_return;
    }
    auto reloading = load();
    co_await std::move(reloading);
}

QCoro::Task<void> TaskDetailController::removeAttachment(QString attachmentId)
{
    if (!m_task || m_action.isPending()) {
        co_return;
    }
    auto removing = m_action.run([send = m_inputs.removeAttachment, attachmentId,
                                  id = m_task->id()] { return send(attachmentId, id); });
    auto outcome = co_await std::move(removing);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed() || !outcome.value()) {
        Q_EMIT failed(u"Could not remove the file"_s);
        co_return;
    }
    auto reloading = load();
    co_await std::move(reloading);
}

void TaskDetailController::showTask(const Task& task)
{
    m_task = task;
    m_phase = Phase::content;
    m_errorText.clear();
    Q_EMIT changed();
}

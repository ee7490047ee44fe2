#pragma once

#include "models/attachment.h"
#include "models/json_object.h"
#include "models/task.h"
#include "models/task_ref.h"
#include "state/office/task_detail_controller.h"
#include "state/office/task_detail_rules.h"
#include "state/voice_note_recording.h"
#include "widgets/mixins/screen_context_registrar.h"
#include "widgets/tasks/task_detail_parts.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ArtifactPanelController;
class PageStates;
class ScreenFrame;
class QScrollArea;
class SingleEntityScreenContext;
class TaskVoicePlayback;

// The page of one task ("/tasks/:id"): its title and description edited in place, the field
// strip (status, assignee, due date, priority, tags), the tasks it waits on and blocks, its
// steps, files and updates, and "+ Add an update" for a step, a dependency, a note, a photo, a
// voice note or a file. The frame's actions mark it done or reopen it and open "More" (history,
// cancel, delete). Every change goes through the controller; the page shows the reload.
//
// Leaving by the back control pops the page with the task as last loaded (its PagePopValue), or
// with none from the loading and error views, and goes to "/tasks" when there is nothing to go
// back to; after a delete it pops with no value.
// Publishes the task to the assistant under "tasks.detail" (title "This task").
class TaskDetailPageV2 final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSourceId = "tasks.detail";

    struct Environment {
        // The page's state (the route builder's).
        std::unique_ptr<TaskDetailController> controller;
        // Opens the page of a task over this one; completes once that page has left.
        std::function<QCoro::Task<void>(QWidget* context, QString taskId)> openTask;
        // The due-date and dependency pickers; each completes with the changed task, or none.
        std::function<QCoro::Task<std::optional<Task>>(QWidget* context, Task task)> pickDueDate;
        std::function<QCoro::Task<std::optional<Task>>(QWidget* context, Task task)> pickDependency;
        // A picture of the library, as a JPEG file at quality 85; none when dismissed. Default:
        // the image dialog on the pictures folder.
        std::function<std::optional<QString>(QWidget* context)> pickPhoto;
        // A document of the offered kinds; none when dismissed. Default: the file dialog.
        std::function<std::optional<QString>(QWidget* context)> pickFile;
        // The recording of the voice composer; null (or none given) records from the microphone.
        std::function<std::unique_ptr<VoiceNoteRecording>()> makeRecording;
        // Hands an address to the system; false when nothing took it.
        std::function<bool(const QUrl& url)> launch;
        // The app's artifact panel; null when there is none.
        std::function<ArtifactPanelController*()> artifactPanel;
        // Default: TaskVoicePlayback::shared().
        TaskVoicePlayback* playback = nullptr;
        // Where the page publishes its screen context; none publishes nothing.
        ScreenContextRegistrar::Lookup screenContext;
        QString path;
    };

    explicit TaskDetailPageV2(Environment environment, QWidget* parent = nullptr);
    ~TaskDetailPageV2() override;

    [[nodiscard]] TaskDetailController* controller() const { return m_controller.get(); }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] const std::optional<Task>& task() const { return m_controller->task(); }
    // Shows `task` as loaded (a task a caller already holds).
    void setTask(std::optional<Task> task);
    [[nodiscard]] const SingleEntityScreenContext& screenContext() const
    {
        return *m_screenContext;
    }
    // The editors while the title or the description is edited; null otherwise.
    [[nodiscard]] TaskInlineEditor* titleEditor() const { return m_titleEditor; }
    [[nodiscard]] TaskInlineEditor* descriptionEditor() const { return m_descriptionEditor; }

    // The task's fields for the assistant, in order: "id", "title", "status", then
    // "description" when not blank and "dueDate" (ISO-8601) when set.
    [[nodiscard]] static JsonObject serialize(const Task& task);

    // The page's operations, as its controls run them.
    void popWithResult();
    void enterTitleEdit();
    void enterDescriptionEdit();
    QCoro::Task<void> openOverflow(QWidget* anchor);
    QCoro::Task<void> showHistory();
    QCoro::Task<void> confirmCancel();
    QCoro::Task<void> confirmDelete();
    QCoro::Task<void> pickStatus(QWidget* anchor);
    QCoro::Task<void> pickPriority(QWidget* anchor);
    QCoro::Task<void> pickDueDate();
    QCoro::Task<void> pickAssignee();
    QCoro::Task<void> addTag();
    QCoro::Task<void> showAddSheet();
    QCoro::Task<void> add(TaskDetailRules::AddKind kind);
    QCoro::Task<void> openStep(Task step);
    QCoro::Task<void> openAttachment(Attachment attachment);
    QCoro::Task<void> confirmRemoveAttachment(Attachment attachment);

private:
    enum class Editing { none, title, description };

    // Before the frame shows the controller's phase: the bar's actions and the edit follow it.
    void refresh();
    // The bar's actions are shown only with the task; the done toggle offers to reopen it once
    // it is completed.
    [[nodiscard]] bool showsTask() const;
    [[nodiscard]] bool isDone() const;
    void rebuildContent();
    QWidget* buildTitle();
    QWidget* buildFieldStrip(const Task& task);
    QWidget* buildDescription(const Task& task);
    QWidget* buildDependencies(const QString& heading, const QList<TaskRef>& references,
                               bool removable);
    QWidget* buildFileStrip(const Task& task);
    QWidget* buildNotes(const Task& task);
    void finishEdit(Editing editing, const QString& text, bool commit);
    // Commits the editor that is open; false when none was.
    bool endOpenEdit();
    void leave();

    std::unique_ptr<TaskDetailController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QPointer<QWidget> m_contentHost;
    QPointer<QScrollArea> m_scroll;
    Editing m_editing = Editing::none;
    QPointer<TaskInlineEditor> m_titleEditor;
    QPointer<TaskInlineEditor> m_descriptionEditor;
    // Last: destroyed first, so the registration is cleared before the task goes.
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};

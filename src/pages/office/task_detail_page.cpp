#include "pages/office/task_detail_page.h"

#include "services/artifacts/document_format_detector.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/navigation_sink.h"
#include "state/office/task_voice_playback.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/page_states.h"
#include "theme/ui/picker_divider.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/page_pop_value.h"
#include "utils/task_visuals.h"
#include "widgets/media_controls/media_viewer.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/tasks/task_detail_parts.h"
#include "widgets/tasks/task_detail_sheets.h"
#include "widgets/tasks/task_file_tile.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

// The window width from which the title is drawn large.
constexpr int kTaskDetailExpandedWidth = 840;
constexpr int kTaskDetailMaxWidth = 1280;

// A wrapping row of the field strip: its children left to right, onto as many lines as the
// width needs, `across` apart and `down` between lines.
class TaskDetailFlow final : public QWidget {
public:
    TaskDetailFlow(int across, int down)
        : m_across(across)
        , m_down(down)
    {
    }
    void add(QWidget* child)
    {
        child->setParent(this);
        m_children.append(child);
        updateGeometry();
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return place(width, false); }
    [[nodiscard]] QSize sizeHint() const override
    {
        int width = 0;
        for (const QWidget* child : m_children) {
            width += child->sizeHint().width() + m_across;
        }
        return {std::max(0, width - m_across), heightForWidth(std::max(1, width))};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    int place(int width, bool apply) const
    {
        int x = 0;
        int y = 0;
        int line = 0;
        for (QWidget* child : m_children) {
            const QSize size = child->sizeHint();
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += line + m_down;
                line = 0;
            }
            if (apply) {
                child->setGeometry(QRect(QPoint(x, y), size));
            }
            x += size.width() + m_across;
            line = std::max(line, size.height());
        }
        return y + line;
    }

    int m_across;
    int m_down;
    QList<QWidget*> m_children;
};

std::optional<QString> taskDetailDefaultPhoto(QWidget* context)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString picked =
        QFileDialog::getOpenFileName(context, u"Choose from library"_s, folder,
                                     u"Images (*.jpg *.jpeg *.png *.gif *.webp *.bmp *.heic)"_s);
    if (picked.isEmpty()) {
        return std::nullopt;
    }
    QImageReader reader(picked);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    // The picture goes up as a JPEG at quality 85, from the run's temporary folder.
    static QTemporaryDir staging;
    const QString path = staging.filePath(QFileInfo(picked).completeBaseName() + u".jpg"_s);
    if (!image.save(path, "JPEG", 85)) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> taskDetailDefaultFile(QWidget* context)
{
    QStringList patterns;
    for (const QString& extension : TaskDetailRules::pickableFileExtensions()) {
        patterns.append(u"*."_s + extension);
    }
    const QString picked = QFileDialog::getOpenFileName(
        context, u"Add a file"_s, QString(), u"Documents ("_s + patterns.join(u' ') + u")"_s);
    return picked.isEmpty() ? std::nullopt : std::optional<QString>(picked);
}

QScrollArea* taskDetailScroll(QWidget* body, Qt::ScrollBarPolicy horizontal,
                              Qt::ScrollBarPolicy vertical)
{
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(horizontal);
    scroll->setVerticalScrollBarPolicy(vertical);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    scroll->setWidget(body);
    return scroll;
}

} // namespace

TaskDetailPageV2::TaskDetailPageV2(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"TaskDetailPageV2"_s);
    Q_ASSERT(m_controller);
    if (!m_env.playback) {
        m_env.playback = &TaskVoicePlayback::shared();
    }
    if (!m_env.pickPhoto) {
        m_env.pickPhoto = taskDetailDefaultPhoto;
    }
    if (!m_env.pickFile) {
        m_env.pickFile = taskDetailDefaultFile;
    }
    const QPointer<TaskDetailPageV2> self(this);
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Tasks"_s,
         .showBack = true,
         .onBack =
             [self] {
                 if (self) {
                     self->popWithResult();
                 }
             },
         .maxContentWidth = AppScaffold::kNoWidthLimit,
         .fullWidth = true,
         // Shown only with the task; the done toggle shows its state in its icon and name.
         .actions = {{.icon = AppIcons::checkCircle,
                      .accessibleName = u"Mark as done"_s,
                      .onPressed = [this] { AsyncErrors::detach(controller()->toggleDone()); },
                      .visible = [this] { return showsTask(); },
                      .objectName = u"taskDoneToggle"_s,
                      .currentIcon =
                          [this] { return isDone() ? AppIcons::refreshCw : AppIcons::checkCircle; },
                      .currentName = [this] { return isDone() ? u"Reopen"_s : u"Mark as done"_s; }},
                     {.icon = AppIcons::moreHorizontal,
                      .accessibleName = u"More"_s,
                      .visible = [this] { return showsTask(); },
                      .objectName = u"taskMore"_s,
                      .onPressedAt =
                          [this](QWidget* button) { AsyncErrors::detach(openOverflow(button)); }}},
         .states =
             {
                 .loading = {},
                 .empty = {},
                 .error = {},
                 .content =
                     [this] {
                         auto* host = new QWidget;
                         auto* layout = new QVBoxLayout(host);
                         layout->setContentsMargins(0, 0, 0, 0);
                         m_contentHost = host;
                         return host;
                     },
             },
         // A pull loads the task again (a teammate's change shows without reopening it).
         .onRefresh =
             PullToRefresh::whileAlive(self, [self] { return self->m_controller->load(); })});
    m_states = m_frame->states();

    // Before the phase is shown: the bar's actions follow it, and an edit ends with the content.
    connect(m_controller.get(), &TaskDetailController::changed, this, &TaskDetailPageV2::refresh);
    PhaseSource phases = phasesOf(m_controller.get());
    // The content host takes the task's sections anew on every change.
    phases.contentShown = [this] { rebuildContent(); };
    m_frame->bind(m_controller.get(), std::move(phases));
    connect(m_controller.get(), &TaskDetailController::failed, this,
            [self](const QString& message) {
                if (self) {
                    showError(self, message);
                }
            });
    connect(m_controller.get(), &TaskDetailController::left, this, &TaskDetailPageV2::leave);
    connect(m_env.playback, &TaskVoicePlayback::changed, this, [self] {
        if (self && self->m_controller->phase() == TaskDetailController::Phase::content) {
            self->rebuildContent();
        }
    });
    const auto entity = [self]() -> std::optional<JsonObject> {
        if (!self || !self->m_controller->task()) {
            return std::nullopt;
        }
        return TaskDetailPageV2::serialize(*self->m_controller->task());
    };
    m_screenContext = std::make_unique<SingleEntityScreenContext>(
        this, m_env.screenContext, m_env.path, QString::fromLatin1(kSourceId), entity);
    // The load announces its first phase at once, and the page draws it then.
    m_controller->start();
}

TaskDetailPageV2::~TaskDetailPageV2()
{
    m_screenContext.reset();
    disconnect(m_controller.get(), nullptr, this, nullptr);
    for (TaskInlineEditor* editor : {m_titleEditor.data(), m_descriptionEditor.data()}) {
        if (editor) {
            disconnect(editor, nullptr, this, nullptr);
        }
    }
}

void TaskDetailPageV2::setTask(std::optional<Task> task)
{
    if (task) {
        m_controller->showTask(*task);
    }
}

JsonObject TaskDetailPageV2::serialize(const Task& task)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(task.id());
    json["title"] = JsonWrite::text(task.title());
    json["status"] = JsonWrite::text(task.status());
    if (task.description() && !task.description()->trimmed().isEmpty()) {
        json["description"] = JsonWrite::text(task.description());
    }
    if (task.dueDate()) {
        json["dueDate"] = JsonWrite::time(task.dueDate());
    }
    return JsonObject(std::move(json));
}

void TaskDetailPageV2::refresh()
{
    m_frame->refreshActions();
    if (!showsTask()) {
        m_editing = Editing::none;
    }
}

bool TaskDetailPageV2::showsTask() const
{
    return m_controller->phase() == TaskDetailController::Phase::content;
}

bool TaskDetailPageV2::isDone() const
{
    const std::optional<Task>& task = m_controller->task();
    return showsTask() && task && TaskDetailRules::isCompleted(task->status());
}

void TaskDetailPageV2::rebuildContent()
{
    if (!m_contentHost || !m_controller->task()) {
        return;
    }
    const Task task = *m_controller->task();
    int scrolled = 0;
    for (TaskInlineEditor* editor : {m_titleEditor.data(), m_descriptionEditor.data()}) {
        // The editor goes with the old body; its end is not an edit of the user's.
        if (editor) {
            disconnect(editor, nullptr, this, nullptr);
        }
    }
    if (m_scroll) {
        scrolled = m_scroll->verticalScrollBar()->value();
        m_scroll->hide();
        m_scroll->deleteLater();
    }
    // A draft the service refused shows again in its editor.
    if (m_controller->titleDraft()) {
        m_editing = Editing::title;
    } else if (m_controller->descriptionDraft()) {
        m_editing = Editing::description;
    }

    auto* column = new QWidget;
    column->setObjectName(u"taskDetailBody"_s);
    column->setMaximumWidth(kTaskDetailMaxWidth);
    auto* body = new QVBoxLayout(column);
    body->setContentsMargins(24, 16, 24, 32);
    body->setSpacing(24);
    body->addWidget(buildTitle());
    body->addWidget(buildFieldStrip(task));
    if (!task.dependsOn().isEmpty()) {
        body->addWidget(buildDependencies(u"Waiting on"_s, task.dependsOn(), true));
    }
    if (!task.blocking().isEmpty()) {
        body->addWidget(buildDependencies(u"Blocking"_s, task.blocking(), false));
    }
    if (TaskDetailRules::showsDescription(task) || m_editing == Editing::description) {
        body->addWidget(buildDescription(task));
    }
    if (!task.childTasks().isEmpty()) {
        auto* steps = new QWidget;
        steps->setObjectName(u"taskSteps"_s);
        auto* list = new QVBoxLayout(steps);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(2);
        const QPointer<TaskDetailPageV2> self(this);
        for (const Task& step : task.childTasks()) {
            list->addWidget(new TaskStepRow(
                step,
                [self, step] {
                    if (self) {
                        AsyncErrors::detach(self->controller()->toggleStep(step));
                    }
                },
                [self, step] {
                    if (self) {
                        AsyncErrors::detach(self->openStep(step));
                    }
                }));
        }
        body->addWidget(steps);
    }
    if (!task.attachments().isEmpty()) {
        body->addWidget(buildFileStrip(task));
    }
    if (QWidget* notes = buildNotes(task)) {
        body->addWidget(notes);
    }
    const QPointer<TaskDetailPageV2> self(this);
    body->addWidget(taskAddAffordance(u"+ Add an update"_s,
                                      [self] {
                                          if (self) {
                                              AsyncErrors::detach(self->showAddSheet());
                                          }
                                      }),
                    0, Qt::AlignLeft);
    body->addStretch(1);

    auto* centring = new QWidget;
    auto* row = new QHBoxLayout(centring);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(column, 1, Qt::AlignHCenter | Qt::AlignTop);
    m_scroll = taskDetailScroll(centring, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    m_scroll->setObjectName(u"taskDetailScroll"_s);
    m_contentHost->layout()->addWidget(m_scroll);
    m_scroll->show();
    m_scroll->verticalScrollBar()->setValue(scrolled);

    for (TaskInlineEditor* editor : {m_titleEditor.data(), m_descriptionEditor.data()}) {
        if (editor && !m_controller->titleDraft() && !m_controller->descriptionDraft()) {
            const QPointer<TaskInlineEditor> guard(editor);
            QTimer::singleShot(0, editor, [guard] {
                if (guard) {
                    guard->setFocus(Qt::OtherFocusReason);
                }
            });
        }
    }
}

QWidget* TaskDetailPageV2::buildTitle()
{
    const Task& task = *m_controller->task();
    const bool expanded = (window() ? window()->width() : width()) >= kTaskDetailExpandedWidth;
    const TextStyle style{expanded ? 38.0 : 30.0, 700, 0, 1.2};
    m_titleEditor = nullptr;
    const QPointer<TaskDetailPageV2> self(this);
    if (m_editing == Editing::title) {
        auto* editor = new TaskInlineEditor(m_controller->titleDraft().value_or(task.title()),
                                            style, u"What needs to happen?"_s, 2);
        editor->setObjectName(u"taskTitleEditor"_s);
        connect(editor, &TaskInlineEditor::committed, this, [self](const QString& text) {
            if (self) {
                self->finishEdit(Editing::title, text, true);
            }
        });
        connect(editor, &TaskInlineEditor::cancelled, this, [self] {
            if (self) {
                self->finishEdit(Editing::title, {}, false);
            }
        });
        m_titleEditor = editor;
        return editor;
    }
    auto* title = new StyledTextLabel(task.title(), style, LabelStyles::primary);
    title->setObjectName(u"taskTitle"_s);
    title->setWordWrap(true);
    return new TaskTapEditWrap(title, u"Edit the title"_s, [self] {
        if (self) {
            self->enterTitleEdit();
        }
    });
}

QWidget* TaskDetailPageV2::buildDescription(const Task& task)
{
    const TextStyle style = TextStyles::bodyLarge.withSize(17);
    m_descriptionEditor = nullptr;
    const QPointer<TaskDetailPageV2> self(this);
    if (m_editing == Editing::description) {
        auto* editor = new TaskInlineEditor(
            m_controller->descriptionDraft().value_or(task.description().value_or(QString())),
            style, u"Add context (optional)"_s, 12, 3);
        editor->setObjectName(u"taskDescriptionEditor"_s);
        connect(editor, &TaskInlineEditor::committed, this, [self](const QString& text) {
            if (self) {
                self->finishEdit(Editing::description, text, true);
            }
        });
        connect(editor, &TaskInlineEditor::cancelled, this, [self] {
            if (self) {
                self->finishEdit(Editing::description, {}, false);
            }
        });
        m_descriptionEditor = editor;
        return editor;
    }
    auto* text =
        new StyledTextLabel(task.description().value_or(QString()), style, LabelStyles::primary);
    text->setObjectName(u"taskDescription"_s);
    text->setWordWrap(true);
    return new TaskTapEditWrap(text, u"Edit the description"_s, [self] {
        if (self) {
            self->enterDescriptionEdit();
        }
    });
}

void TaskDetailPageV2::enterTitleEdit()
{
    if (!m_controller->task() || m_controller->isBusy()) {
        return;
    }
    if (endOpenEdit()) {
        return;
    }
    m_editing = Editing::title;
    rebuildContent();
}

void TaskDetailPageV2::enterDescriptionEdit()
{
    if (!m_controller->task() || m_controller->isBusy()) {
        return;
    }
    if (endOpenEdit()) {
        return;
    }
    m_editing = Editing::description;
    rebuildContent();
}

bool TaskDetailPageV2::endOpenEdit()
{
    // A tap on the other text leaves the open editor as losing the focus would: it commits.
    TaskInlineEditor* open = m_editing == Editing::title         ? m_titleEditor.data()
                             : m_editing == Editing::description ? m_descriptionEditor.data()
                                                                 : nullptr;
    if (!open || open->hasEnded()) {
        return false;
    }
    open->clearFocus();
    if (!open->hasEnded()) {
        finishEdit(m_editing, open->toPlainText(), true);
    }
    return true;
}

void TaskDetailPageV2::finishEdit(Editing editing, const QString& text, bool commit)
{
    // Runs inside the editor's own focus or key event: the editor is replaced after it.
    const QPointer<TaskDetailPageV2> self(this);
    QTimer::singleShot(0, this, [self, editing, text, commit] {
        if (!self || self->m_editing != editing) {
            return;
        }
        self->m_editing = Editing::none;
        TaskDetailController* controller = self->controller();
        if (!commit) {
            if (editing == Editing::title) {
                controller->discardTitleDraft();
            } else {
                controller->discardDescriptionDraft();
            }
            self->rebuildContent();
            return;
        }
        // Each announces its outcome; the page redraws from it.
        if (editing == Editing::title) {
            AsyncErrors::detach(controller->saveTitle(text));
        } else {
            AsyncErrors::detach(controller->saveDescription(text));
        }
    });
}

QWidget* TaskDetailPageV2::buildFieldStrip(const Task& task)
{
    auto* strip = new TaskDetailFlow(56, 28);
    strip->setObjectName(u"taskFieldStrip"_s);
    const QPointer<TaskDetailPageV2> self(this);

    auto* status = new TaskChipButton(formatTaskStatus(task.status()),
                                      taskDetailTone(TaskDetailRules::statusTone(task.status())),
                                      u"Status: "_s + formatTaskStatus(task.status()), {});
    status->setObjectName(u"taskStatusChip"_s);
    const QPointer<QWidget> statusAnchor(status);
    status->setOnTap([self, statusAnchor] {
        if (self && statusAnchor) {
            AsyncErrors::detach(self->pickStatus(statusAnchor));
        }
    });
    strip->add(new TaskMetaField(u"Status"_s, status));

    const QString assignee =
        TaskDetailRules::assigneeText(task, m_controller->selfId(), m_controller->members());
    QWidget* assigned = taskMetaInlineValue(assignee, false, u"Assigned to: "_s + assignee, [self] {
        if (self) {
            AsyncErrors::detach(self->pickAssignee());
        }
    });
    assigned->setObjectName(u"taskAssignee"_s);
    strip->add(new TaskMetaField(u"Assigned to"_s, assigned));

    const std::optional<QString> due = formatTaskDueDate(task.dueDate());
    const QString dueText = due && !due->isEmpty() ? *due : u"Not set"_s;
    QWidget* dueValue =
        taskMetaInlineValue(dueText, !task.dueDate(), u"Due date: "_s + dueText, [self] {
            if (self) {
                AsyncErrors::detach(self->pickDueDate());
            }
        });
    dueValue->setObjectName(u"taskDueDate"_s);
    strip->add(new TaskMetaField(u"Due date"_s, dueValue));

    const TaskDetailRules::PriorityLook priority = TaskDetailRules::priorityLook(task.priority());
    auto* priorityChip = new TaskChipButton(priority.label, taskDetailTone(priority.tone),
                                            u"Priority: "_s + priority.label, {});
    priorityChip->setObjectName(u"taskPriorityChip"_s);
    const QPointer<QWidget> priorityAnchor(priorityChip);
    priorityChip->setOnTap([self, priorityAnchor] {
        if (self && priorityAnchor) {
            AsyncErrors::detach(self->pickPriority(priorityAnchor));
        }
    });
    strip->add(new TaskMetaField(u"Priority"_s, priorityChip));

    auto* tags = new TaskDetailFlow(6, 6);
    tags->setObjectName(u"taskTags"_s);
    for (const QString& tag : TaskDetailRules::shownTags(task)) {
        const bool own = task.tags().contains(tag);
        std::function<void()> remove;
        if (own) {
            remove = [self, tag] {
                if (self) {
                    AsyncErrors::detach(self->controller()->removeTag(tag));
                }
            };
        }
        auto* chip = new TaskChipButton(u"#"_s + tag, ElegantTone::neutral,
                                        own ? u"Remove tag "_s + tag : u"Tag "_s + tag, remove);
        chip->setObjectName(own ? u"taskOwnTag"_s : u"taskInheritedTag"_s);
        tags->add(chip);
    }
    const QString addText = task.effectiveTags().isEmpty() ? u"Not tagged"_s : u"+ tag"_s;
    QWidget* addTag = taskMetaInlineValue(addText, true, u"Add tag"_s, [self] {
        if (self) {
            AsyncErrors::detach(self->addTag());
        }
    });
    addTag->setObjectName(u"taskAddTag"_s);
    tags->add(addTag);
    tags->setMinimumWidth(160);
    strip->add(new TaskMetaField(u"Tags"_s, tags));
    return strip;
}

QWidget* TaskDetailPageV2::buildDependencies(const QString& heading,
                                             const QList<TaskRef>& references, bool removable)
{
    auto* section = new QWidget;
    section->setObjectName(removable ? u"taskWaitingOn"_s : u"taskBlocking"_s);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(
        new StyledTextLabel(heading, TextStyles::labelSmallStrong, LabelStyles::muted));
    const QPointer<TaskDetailPageV2> self(this);
    for (const TaskRef& reference : references) {
        std::function<void()> remove;
        if (removable) {
            remove = [self, id = reference.dependencyId()] {
                if (self) {
                    AsyncErrors::detach(self->controller()->removeDependency(id));
                }
            };
        }
        column->addWidget(new TaskDependencyRefRow(
            reference,
            [self, id = reference.id()] {
                if (self && self->m_env.openTask) {
                    AsyncErrors::detach(self->m_env.openTask(self, id));
                }
            },
            remove));
    }
    return section;
}

QWidget* TaskDetailPageV2::buildFileStrip(const Task& task)
{
    auto* tiles = new QWidget;
    auto* row = new QHBoxLayout(tiles);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QPointer<TaskDetailPageV2> self(this);
    for (const Attachment& attachment : task.attachments()) {
        const bool playing = m_env.playback->playingId() == attachment.id();
        row->addWidget(new TaskFileTile(
            attachment, playing,
            {.open =
                 [self, attachment] {
                     if (self) {
                         AsyncErrors::detach(self->openAttachment(attachment));
                     }
                 },
             .remove =
                 [self, attachment] {
                     if (self) {
                         AsyncErrors::detach(self->confirmRemoveAttachment(attachment));
                     }
                 }}));
    }
    row->addStretch(1);
    QScrollArea* strip = taskDetailScroll(tiles, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff);
    strip->setObjectName(u"taskFileStrip"_s);
    strip->setFixedHeight(116);
    return strip;
}

QWidget* TaskDetailPageV2::buildNotes(const Task& task)
{
    const QList<TaskHistoryEntry> notes = TaskDetailRules::progressNotes(task);
    if (notes.isEmpty()) {
        return nullptr;
    }
    auto* section = new QWidget;
    section->setObjectName(u"taskUpdates"_s);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ElegantSectionLabel(u"Updates"_s));
    for (qsizetype i = 0; i < notes.size(); ++i) {
        if (i > 0) {
            column->addWidget(new PickerDivider);
        }
        column->addWidget(new TaskNoteParagraph(notes[i]));
    }
    return section;
}

void TaskDetailPageV2::popWithResult()
{
    // From the loading and error views the page leaves without a task, so the opener reloads.
    const std::optional<Task>& task = m_controller->task();
    if (task && m_controller->phase() == TaskDetailController::Phase::content) {
        PagePopValue::set(this, QVariant::fromValue(*task));
    }
    leave();
}

void TaskDetailPageV2::leave()
{
    RouterNavigator* navigator = RouterNavigator::nearestOf(this);
    if (navigator && navigator->canPop()) {
        const QWidget* top = navigator->topWidget();
        if (top == this || (top && top->isAncestorOf(this))) {
            navigator->pop();
            return;
        }
    }
    NavigationSink::instance().go(u"/tasks"_s);
}

QCoro::Task<void> TaskDetailPageV2::openOverflow(QWidget* anchor)
{
    const std::optional<Task>& task = m_controller->task();
    if (!task) {
        co_return;
    }
    QList<ElegantPopupItem> items;
    for (const TaskDetailRules::OverflowChoice choice :
         TaskDetailRules::overflowChoices(task->status())) {
        ElegantPopupItem item;
        item.value = int(choice);
        item.label = TaskDetailRules::overflowLabel(choice);
        item.destructive = choice == TaskDetailRules::OverflowChoice::remove;
        items.append(item);
    }
    ElegantPopupOptions options;
    options.menuWidth = 200;
    options.align = PopupAlign::end;
    showElegantPopup(
        anchor, items, this,
        [this](const QVariant& value) {
            // After the menu has gone.
            QTimer::singleShot(0, this, [this, choice = value.toInt()] {
                switch (TaskDetailRules::OverflowChoice(choice)) {
                case TaskDetailRules::OverflowChoice::history:
                    AsyncErrors::detach(showHistory());
                    break;
                case TaskDetailRules::OverflowChoice::cancel:
                    AsyncErrors::detach(confirmCancel());
                    break;
                case TaskDetailRules::OverflowChoice::remove:
                    AsyncErrors::detach(confirmDelete());
                    break;
                }
            });
        },
        options);
    co_return;
}

QCoro::Task<void> TaskDetailPageV2::showHistory()
{
    const std::optional<Task>& task = m_controller->task();
    if (!task) {
        co_return;
    }
    auto* sheet = new TaskHistorySheet(task->history().value_or(QList<TaskHistoryEntry>()));
    auto showing = showElegantSheet(this, sheet, {.title = u"History"_s, .scrollable = true});
    co_await std::move(showing);
}

QCoro::Task<void> TaskDetailPageV2::confirmCancel()
{
    const QPointer<TaskDetailPageV2> self(this);
    auto asking = showElegantConfirm(
        this, u"Cancel this task?"_s, u"Cancel task"_s,
        {.body = u"It closes without being marked done. You can still see it in history."_s,
         .cancelLabel = u"Keep it"_s,
         .destructive = true});
    const std::optional<bool> confirmed = co_await std::move(asking);
    if (!self || confirmed != true) {
        co_return;
    }
    auto cancelling = self->controller()->cancelTask();
    co_await std::move(cancelling);
}

QCoro::Task<void> TaskDetailPageV2::confirmDelete()
{
    const std::optional<Task>& task = m_controller->task();
    if (!task) {
        co_return;
    }
    const QPointer<TaskDetailPageV2> self(this);
    auto asking = showElegantConfirm(this, u"Delete this task?"_s, u"Delete"_s,
                                     {.body = TaskDetailRules::deleteConfirmBody(*task),
                                      .cancelLabel = u"Keep it"_s,
                                      .destructive = true});
    const std::optional<bool> confirmed = co_await std::move(asking);
    if (!self || confirmed != true) {
        co_return;
    }
    auto deleting = self->controller()->deleteTask();
    co_await std::move(deleting);
}

QCoro::Task<void> TaskDetailPageV2::pickStatus(QWidget* anchor)
{
    const std::optional<Task>& task = m_controller->task();
    if (!task) {
        co_return;
    }
    const QString current = task->status().toUpper();
    QList<ElegantPopupItem> items;
    struct Entry {
        const char* value;
        AppIcon icon;
    };
    for (const Entry& entry :
         {Entry{"PENDING", AppIcons::circle}, Entry{"IN_PROGRESS", AppIcons::playCircle},
          Entry{"BLOCKED", AppIcons::circleExclamationPoint},
          Entry{"COMPLETED", AppIcons::checkCircle}}) {
        ElegantPopupItem item;
        item.value = QString::fromLatin1(entry.value);
        item.label = formatTaskStatus(item.value.toString());
        item.icon = entry.icon;
        item.selected = item.value.toString() == current;
        items.append(item);
    }
    ElegantPopupOptions options;
    options.menuWidth = 220;
    options.align = PopupAlign::start;
    showElegantPopup(
        anchor, items, this,
        [this](const QVariant& value) {
            QTimer::singleShot(0, this, [this, status = value.toString()] {
                AsyncErrors::detach(controller()->changeStatus(status));
            });
        },
        options);
    co_return;
}

QCoro::Task<void> TaskDetailPageV2::pickPriority(QWidget* anchor)
{
    const std::optional<Task>& task = m_controller->task();
    if (!task) {
        co_return;
    }
    const QString current = task->priority().toUpper();
    QList<ElegantPopupItem> items;
    for (const auto& [value, label] :
         {std::pair{"HIGH", "High priority"}, std::pair{"MEDIUM", "Medium priority"},
          std::pair{"LOW", "Low priority"}}) {
        ElegantPopupItem item;
        item.value = QString::fromLatin1(value);
        item.label = QString::fromLatin1(label);
        item.icon = AppIcons::flag;
        item.selected = item.value.toString() == current;
        items.append(item);
    }
    ElegantPopupOptions options;
    options.menuWidth = 200;
    options.align = PopupAlign::start;
    showElegantPopup(
        anchor, items, this,
        [this](const QVariant& value) {
            QTimer::singleShot(0, this, [this, priority = value.toString()] {
                AsyncErrors::detach(controller()->changePriority(priority));
            });
        },
        options);
    co_return;
}

QCoro::Task<void> TaskDetailPageV2::pickDueDate()
{
    const std::optional<Task>& task = m_controller->task();
    if (!task || !m_env.pickDueDate || m_controller->isBusy()) {
        co_return;
    }
    const QPointer<TaskDetailPageV2> self(this);
    auto picking = m_env.pickDueDate(this, *task);
    const std::optional<Task> changed = co_await std::move(picking);
    if (self && changed) {
        auto reloading = self->controller()->load();
        co_await std::move(reloading);
    }
}

QCoro::Task<void> TaskDetailPageV2::pickAssignee()
{
    const std::optional<Task>& task = m_controller->task();
    if (!task) {
        co_return;
    }
    const QString selfId = m_controller->selfId();
    auto* sheet =
        new TaskAssigneeSheet(TaskDetailRules::assigneeChoices(m_controller->members(), selfId),
                              TaskDetailRules::assignedToSelf(*task, selfId), task->assignedTo());
    const QPointer<TaskDetailPageV2> self(this);
    auto showing =
        showElegantSheet<QString>(this, sheet, {.title = u"Assign to"_s, .scrollable = true});
    const std::optional<QString> choice = co_await std::move(showing);
    if (!self || !choice) {
        co_return;
    }
    auto assigning = self->controller()->changeAssignee(*choice);
    co_await std::move(assigning);
}

QCoro::Task<void> TaskDetailPageV2::addTag()
{
    const QPointer<TaskDetailPageV2> self(this);
    auto showing = showElegantSheet<QString>(this, new TaskLineComposer(u"e.g. q3, design"_s),
                                             {.title = u"Add tag"_s});
    const std::optional<QString> typed = co_await std::move(showing);
    if (!self || !typed) {
        co_return;
    }
    auto adding = self->controller()->addTag(*typed);
    co_await std::move(adding);
}

QCoro::Task<void> TaskDetailPageV2::showAddSheet()
{
    const QPointer<TaskDetailPageV2> self(this);
    auto showing =
        showElegantSheet<int>(this, new TaskAddSheet, {.title = u"What would you like to add?"_s});
    const std::optional<int> kind = co_await std::move(showing);
    if (!self || !kind) {
        co_return;
    }
    auto adding = self->add(TaskDetailRules::AddKind(*kind));
    co_await std::move(adding);
}

QCoro::Task<void> TaskDetailPageV2::add(TaskDetailRules::AddKind kind)
{
    const std::optional<Task>& task = m_controller->task();
    if (!task) {
        co_return;
    }
    const QPointer<TaskDetailPageV2> self(this);
    switch (kind) {
    case TaskDetailRules::AddKind::step: {
        if (!TaskDetailRules::takesSteps(*task)) {
            showError(this, u"Can't nest steps any deeper."_s);
            co_return;
        }
        auto showing = showElegantSheet<QString>(
            this, new TaskLineComposer(u"What needs to happen?"_s), {.title = u"Add a step"_s});
        const std::optional<QString> typed = co_await std::move(showing);
        if (self && typed) {
            auto adding = self->controller()->addStep(*typed);
            co_await std::move(adding);
        }
        co_return;
    }
    case TaskDetailRules::AddKind::dependency: {
        if (!m_env.pickDependency) {
            co_return;
        }
        auto picking = m_env.pickDependency(this, *task);
        const std::optional<Task> changed = co_await std::move(picking);
        if (self && changed) {
            self->controller()->showTask(*changed);
        }
        co_return;
    }
    case TaskDetailRules::AddKind::note: {
        auto showing =
            showElegantSheet<QString>(this, new TaskNoteComposer, {.title = u"Add a note"_s});
        const std::optional<QString> typed = co_await std::move(showing);
        if (self && typed) {
            auto adding = self->controller()->addNote(*typed);
            co_await std::move(adding);
        }
        co_return;
    }
    case TaskDetailRules::AddKind::photo: {
        auto showing =
            showElegantSheet<QString>(this, new TaskPhotoSourceSheet, {.title = u"Add a photo"_s});
        const std::optional<QString> source = co_await std::move(showing);
        if (!self || source != QLatin1String(TaskPhotoSourceSheet::kLibrary)) {
            co_return;
        }
        const std::optional<QString> path = self->m_env.pickPhoto(self);
        if (self && path) {
            auto uploading = self->controller()->upload(TaskDetailController::Upload::photo, *path,
                                                        u"image/jpeg"_s);
            co_await std::move(uploading);
        }
        co_return;
    }
    case TaskDetailRules::AddKind::voice: {
        auto* composer =
            new TaskVoiceComposer(m_env.makeRecording ? m_env.makeRecording() : nullptr);
        auto showing =
            showElegantSheet<QString>(this, composer, {.title = u"Record a voice note"_s});
        const std::optional<QString> path = co_await std::move(showing);
        if (self && path) {
            auto uploading = self->controller()->upload(TaskDetailController::Upload::voice, *path,
                                                        u"audio/mp4"_s);
            co_await std::move(uploading);
        }
        co_return;
    }
    case TaskDetailRules::AddKind::file: {
        const std::optional<QString> path = m_env.pickFile(this);
        if (self && path) {
            auto uploading =
                self->controller()->upload(TaskDetailController::Upload::file, *path, std::nullopt);
            co_await std::move(uploading);
        }
        co_return;
    }
    }
}

QCoro::Task<void> TaskDetailPageV2::openStep(Task step)
{
    if (!m_env.openTask) {
        co_return;
    }
    const QPointer<TaskDetailPageV2> self(this);
    auto opening = m_env.openTask(this, step.id());
    co_await std::move(opening);
    if (self) {
        auto reloading = self->controller()->load();
        co_await std::move(reloading);
    }
}

QCoro::Task<void> TaskDetailPageV2::openAttachment(Attachment attachment)
{
    const QPointer<TaskDetailPageV2> self(this);
    const QString url = attachment.url().value_or(QString());
    switch (TaskDetailRules::openTarget(attachment)) {
    case TaskDetailRules::OpenTarget::nothing:
        co_return;
    case TaskDetailRules::OpenTarget::viewer: {
        const std::optional<Task>& task = m_controller->task();
        const std::optional<TaskDetailRules::ViewerOpening> opening =
            TaskDetailRules::viewerOpening(attachment,
                                           task ? task->attachments() : QList<Attachment>());
        if (opening) {
            MediaViewer::open(this, opening->assets, opening->index);
        }
        co_return;
    }
    case TaskDetailRules::OpenTarget::audio: {
        auto toggling = m_env.playback->toggle(attachment.id(), url);
        const bool played = co_await std::move(toggling);
        if (self && !played) {
            showError(self, u"Could not play that voice note"_s);
        }
        co_return;
    }
    case TaskDetailRules::OpenTarget::panel: {
        ArtifactPanelController* panel = m_env.artifactPanel ? m_env.artifactPanel() : nullptr;
        if (!panel) {
            showError(this, u"Could not open that file"_s);
            co_return;
        }
        const QPointer<ArtifactPanelController> guard(panel);
        panel->beginLoading(attachment.fileName());
        const quint64 generation = panel->loadGeneration();
        bool failed = false;
        try {
            auto opening = panel->openFromUrl(url, attachment.fileName(),
                                              DocumentFormatDetector::fromUrl(url));
            co_await std::move(opening);
        } catch (...) {
            failed = true;
        }
        if (failed) {
            if (guard) {
                guard->closeIfStillOnGeneration(generation);
            }
            if (self) {
                showError(self, u"Could not open that file"_s);
            }
        }
        co_return;
    }
    case TaskDetailRules::OpenTarget::external:
        if (!m_env.launch || !m_env.launch(QUrl(url))) {
            showError(this, u"Could not open that file"_s);
        }
        co_return;
    case TaskDetailRules::OpenTarget::refused:
        showError(this, u"Could not open that file"_s);
        co_return;
    }
}

QCoro::Task<void> TaskDetailPageV2::confirmRemoveAttachment(Attachment attachment)
{
    const QPointer<TaskDetailPageV2> self(this);
    auto asking = showElegantConfirm(this, u"Remove file?"_s, u"Remove"_s,
                                     {.body = TaskDetailRules::removeFileConfirmBody(attachment),
                                      .cancelLabel = u"Cancel"_s,
                                      .destructive = true});
    const std::optional<bool> confirmed = co_await std::move(asking);
    if (!self || confirmed != true) {
        co_return;
    }
    auto removing = self->controller()->removeAttachment(attachment.id());
    co_await std::move(removing);
}

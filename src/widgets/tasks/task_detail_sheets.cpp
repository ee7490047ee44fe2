#include "widgets/tasks/task_detail_sheets.h"

#include "state/office/task_detail_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "widgets/tasks/task_detail_parts.h"
#include "widgets/voice_recorder_button.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QVBoxLayout* taskSheetColumn(QWidget* sheet, int spacing = 0)
{
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

void taskSheetPop(QWidget* content, const QVariant& value)
{
    if (ElegantRoute* route = ElegantRoute::of(content)) {
        route->pop(value);
    }
}

AppIcon taskAddKindIcon(TaskDetailRules::AddKind kind)
{
    switch (kind) {
    case TaskDetailRules::AddKind::step:
        return AppIcons::squareCheckBig;
    case TaskDetailRules::AddKind::dependency:
        return AppIcons::link;
    case TaskDetailRules::AddKind::note:
        return AppIcons::messageSquareText;
    case TaskDetailRules::AddKind::photo:
        return AppIcons::image;
    case TaskDetailRules::AddKind::voice:
        return AppIcons::mic;
    case TaskDetailRules::AddKind::file:
        return AppIcons::file;
    }
    return AppIcons::plus;
}

} // namespace

TaskAddSheet::TaskAddSheet(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"TaskAddSheet"_s);
    QVBoxLayout* column = taskSheetColumn(this);
    for (const TaskDetailRules::AddKind kind : TaskDetailRules::addKinds()) {
        auto* row = new TaskSheetRow(taskAddKindIcon(kind),
                                     {.label = TaskDetailRules::addKindLabel(kind)}, int(kind));
        m_rows.append(row);
        column->addWidget(row);
    }
}

TaskPhotoSourceSheet::TaskPhotoSourceSheet(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"TaskPhotoSourceSheet"_s);
    taskSheetColumn(this)->addWidget(new TaskSheetRow(
        AppIcons::image, {.label = u"Choose from library"_s}, QString::fromLatin1(kLibrary)));
}

TaskAssigneeSheet::TaskAssigneeSheet(const QList<User>& choices, bool selfSelected,
                                     const std::optional<QString>& assignedTo, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"TaskAssigneeSheet"_s);
    QVBoxLayout* column = taskSheetColumn(this);
    auto* self =
        new TaskSheetRow(AppIcons::user, {.label = u"Yourself"_s, .selected = selfSelected},
                         QString::fromLatin1(TaskDetailRules::kSelfMarker));
    m_rows.append(self);
    column->addWidget(self);
    for (const User& member : choices) {
        auto* row = new TaskSheetRow(AppIcons::user,
                                     {.label = TaskDetailRules::memberLabel(member),
                                      .secondLine = TaskDetailRules::memberSecondLine(member),
                                      .selected = assignedTo && *assignedTo == member.id()},
                                     member.id());
        m_rows.append(row);
        column->addWidget(row);
    }
}

TaskLineComposer::TaskLineComposer(const QString& hint, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"TaskLineComposer"_s);
    m_field = new ElegantTextField;
    m_field->setHintText(hint);
    m_field->setAccessibleName(hint);
    m_field->setTextInputAction(ElegantTextField::InputAction::done);
    m_field->setTextCapitalization(ElegantTextField::Capitalization::none);
    const QPointer<TaskLineComposer> self(this);
    connect(m_field, &ElegantTextField::submitted, this, [self](const QString& text) {
        if (self) {
            taskSheetPop(self, text);
        }
    });
    taskSheetColumn(this)->addWidget(m_field);
}

void TaskLineComposer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QPointer<ElegantTextField> field(m_field);
    QTimer::singleShot(0, this, [field] {
        if (field) {
            field->setFocus(Qt::OtherFocusReason);
        }
    });
}

TaskNoteComposer::TaskNoteComposer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"TaskNoteComposer"_s);
    QVBoxLayout* column = taskSheetColumn(this, 8);
    m_editor = new TaskInlineEditor(QString(), TextStyles::bodyLarge, u"Jot down a note…"_s, 6, 3);
    m_editor->setStyleSheet(u"QPlainTextEdit{background:transparent;border:1px solid palette(mid);"
                            "border-radius:8px;padding:6px;}"_s);
    column->addWidget(m_editor);
    const QPointer<TaskNoteComposer> self(this);
    auto* save = new TextActionButton(
        u"Save"_s, TextStyles::bodyLarge.withWeight(600),
        [](const QWidget* w) { return AppTheme::tokens(w).accent; },
        [self] {
            if (self) {
                taskSheetPop(self, self->m_editor->toPlainText());
            }
        });
    save->setAccessibleName(u"Save"_s);
    m_save = save;
    column->addWidget(save, 0, Qt::AlignRight);
}

void TaskNoteComposer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QPointer<QPlainTextEdit> editor(m_editor);
    QTimer::singleShot(0, this, [editor] {
        if (editor) {
            editor->setFocus(Qt::OtherFocusReason);
        }
    });
}

TaskVoiceComposer::TaskVoiceComposer(std::unique_ptr<VoiceNoteRecording> recording, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"TaskVoiceComposer"_s);
    QVBoxLayout* column = taskSheetColumn(this);
    column->setContentsMargins(0, 12, 0, 12);
    const QPointer<TaskVoiceComposer> self(this);
    m_recorder = new VoiceRecorderButton(
        [self](const QString& path, qint64) {
            if (self && QFileInfo::exists(path)) {
                taskSheetPop(self, path);
            }
        },
        [self] {
            if (self) {
                taskSheetPop(self, QVariant());
            }
        },
        std::move(recording));
    column->addWidget(m_recorder, 0, Qt::AlignHCenter);
}

TaskHistorySheet::TaskHistorySheet(const QList<TaskHistoryEntry>& history, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"TaskHistorySheet"_s);
    QVBoxLayout* column = taskSheetColumn(this, 12);
    if (history.isEmpty()) {
        column->addWidget(new StyledTextLabel(u"Nothing's happened yet."_s, TextStyles::bodyMedium,
                                              LabelStyles::muted));
        return;
    }
    for (const TaskHistoryEntry& entry : history) {
        column->addWidget(new TaskHistoryRow(entry));
    }
}

QStringList TaskHistorySheet::sentences() const
{
    QStringList sentences;
    for (const TaskHistoryRow* row : findChildren<TaskHistoryRow*>()) {
        sentences.append(row->sentence());
    }
    return sentences;
}
